/*
 * Checks, decodes and caches the pack's PNG pictures. Bytes pass first through checkParts, which
 * walks the chunks and notes where the needed ones lie; decoding then feeds just those pieces to
 * SDL_image through a read-only stream and yields an RGBA32 surface. TextureCache::get stops after
 * the check, so a new picture has a size but no pixels until Texture::pixels decodes them or adopt
 * brings them in. The index of picture sizes, read once per assets folder, enlarges pictures
 * stored small and gives a size to those that fail the check. The cache and its textures are
 * changed without locks, while the decoding functions work on their own data.
 */
#include "Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Files.h"
#include "Services.h"
#include "Trace.h"

namespace eng {

namespace {

uint32_t bigEndian(const unsigned char* p) {
    // Each byte is widened before its shift, since a byte of 0x80 or more shifted left by 24 as a
    // plain int would not fit.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Slicing by eight: the pack's pictures are checked as they are asked for, at several hundred MB a second.
struct CrcTables {
    // t[k][i] is the CRC remainder of byte i followed by k zero bytes, so eight lookups can stand
    // for eight consecutive bytes.
    uint32_t t[8][256];
    CrcTables() {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][i] = c;
        }
        // Table k extends table k - 1 by one more zero byte, so t[0] must be complete before this
        // loop starts.
        for (uint32_t i = 0; i < 256; ++i)
            for (int k = 1; k < 8; ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    }
};
// Filled once during static initialisation and constant afterwards, so decoding threads can share
// it without a lock.
const CrcTables kCrc;

const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Gives false in every case, so that a check can set its reason and return in one statement; a
// null `why` means the caller wants no reason.
bool fail(std::string* why, const char* text) {
    if (why) *why = text;
    return false;
}

bool isLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The parts of a checked PNG that the decoder is given: the signature and IHDR, PLTE, tRNS, the IDATs and IEND.
// Ancillary chunks it has no use for are left out, so that none of them can make it warn.
struct PngParts {
    // All these pointers point into the caller's bytes and own nothing, so the bytes must outlive
    // the parts. Each one starts at a chunk's length field, except `head`, which starts at the
    // signature; the sizes include the 12 bytes of length, type and CRC.
    const unsigned char* head = nullptr;  // signature and IHDR: 33 bytes
    const unsigned char* plte = nullptr;
    size_t plteSize = 0;
    const unsigned char* trns = nullptr;
    size_t trnsSize = 0;
    const unsigned char* idat = nullptr;  // the whole run of IDAT chunks
    size_t idatSize = 0;
    const unsigned char* iend = nullptr;  // 12 bytes
};

// Walks the chunks once, keeping `at` on the start of a chunk and never beyond `size`. The parts
// are of use only when it gives true, because a failure can leave them half filled.
bool checkParts(const unsigned char* data, size_t size, int& width, int& height, PngParts& parts, std::string* why) {
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return fail(why, "not a PNG file");
    // Enough for the signature, IHDR and IEND.
    if (size < 8 + 25 + 12) return fail(why, "a PNG file cut short");
    // The first chunk's length and type are tested here, before the loop, so that the header
    // fields can be read at fixed offsets. Its CRC is tested when the loop meets it again as an
    // ordinary chunk.
    if (bigEndian(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return fail(why, "a PNG file that does not start with its header (IHDR)");
    const unsigned char* ih = data + 16;
    const uint32_t w = bigEndian(ih), h = bigEndian(ih + 4);
    const unsigned depth = ih[8], colour = ih[9];
    if (w == 0 || h == 0) return fail(why, "a PNG picture of no pixels");
    // The product is taken in 64 bits, so it cannot wrap. Both limits count: 4096 x 1024 is
    // exactly 4194304 pixels and passes, while 4096 x 4096 has sides within the limit but too many
    // pixels.
    if (w > kMaxPictureSide || h > kMaxPictureSide || uint64_t(w) * h > kMaxPicturePixels)
        return fail(why, "a PNG picture larger than any the game has");
    bool depthOk = false;
    // The colour types are 0 grey, 2 RGB, 3 palette, 4 grey with alpha and 6 RGBA, and each allows
    // its own depths. An unknown type leaves depthOk false and is refused below.
    switch (colour) {
        case 0: depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16; break;
        case 3: depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8; break;
        case 2: case 4: case 6: depthOk = depth == 8 || depth == 16; break;
        default: break;
    }
    if (!depthOk || ih[10] != 0 || ih[11] != 0 || ih[12] > 1)
        return fail(why, "a PNG header (IHDR) with invalid values");

    parts = PngParts{};
    parts.head = data;
    // Starts at 8, just past the signature, so that IHDR goes through the same length and CRC
    // checks as the rest.
    size_t at = 8, chunks = 0;
    unsigned paletteEntries = 0;
    bool sawIhdr = false, idatEnded = false;
    constexpr size_t kMaxChunks = 100000;  // far beyond any real picture (IDATs are kilobytes each)
    while (true) {
        // 12 bytes are the smallest chunk: length, type and CRC with no data. This must hold
        // before the length is read, and it keeps the subtraction of 12 below from wrapping.
        if (size - at < 12) return fail(why, "a PNG file cut short");
        const uint32_t length = bigEndian(data + at);
        const unsigned char* type = data + at + 4;
        if (length > 0x7FFFFFFFu) return fail(why, "a PNG chunk of invalid length");
        // Compared by subtraction, as adding 12 to a huge length could overflow a 32-bit size.
        // With 100 bytes left, a length of 88 just fits and 89 is refused.
        if (length > size - at - 12) return fail(why, "a PNG file cut short");
        if (++chunks > kMaxChunks) return fail(why, "a PNG file of too many chunks");
        // The bit 0x20 makes a letter lower case; PNG reserves it in the third letter, which must
        // be upper case.
        if (!isLetter(type[0]) || !isLetter(type[1]) || !isLetter(type[2]) || !isLetter(type[3]) ||
            (type[2] & 0x20))
            return fail(why, "a PNG chunk of invalid type");
        // The CRC covers the type and the data but not the length, hence length + 4 bytes from
        // `type`; the stored value follows directly after them.
        if (crc32(type, size_t(length) + 4) != bigEndian(type + 4 + length))
            return fail(why, "a damaged PNG file (a chunk's CRC does not match)");
        const size_t whole = size_t(length) + 12;
        const bool isIdat = std::memcmp(type, "IDAT", 4) == 0;
        // Any other chunk after the first IDAT closes the run, even an ancillary one that is
        // otherwise skipped. This is what lets a single pointer and size describe all the IDATs.
        if (parts.idat && !isIdat) idatEnded = true;
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (sawIhdr) return fail(why, "a PNG file with two headers (IHDR)");
            sawIhdr = true;
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            // A tRNS seen earlier is refused too, because its length is checked against the
            // palette and so the palette has to come first.
            if (parts.plte || parts.trns || parts.idat) return fail(why, "a PNG palette (PLTE) out of order");
            if (colour == 0 || colour == 4) return fail(why, "a PNG palette (PLTE) in a grey picture");
            // Three bytes make an entry, and a palette picture cannot have more entries than its
            // depth can index: at depth 4 that is 16 entries, or 48 bytes. For RGB pictures the
            // palette is only a suggestion, and the limit is 256.
            if (length == 0 || length % 3 != 0 || length > 3 * 256 ||
                (colour == 3 && length / 3 > (1u << depth)))
                return fail(why, "a PNG palette (PLTE) of invalid length");
            paletteEntries = length / 3;
            parts.plte = data + at;
            parts.plteSize = whole;
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            if (parts.trns || parts.idat) return fail(why, "a PNG transparency (tRNS) out of order");
            // A palette picture may give alpha for fewer entries than it has, but not for more.
            // Grey has one 16-bit sample here and RGB has three, and the types with an alpha
            // channel may have no tRNS at all.
            if ((colour == 3 && (!parts.plte || length == 0 || length > paletteEntries)) ||
                (colour == 0 && length != 2) || (colour == 2 && length != 6) || colour == 4 || colour == 6)
                return fail(why, "a PNG transparency (tRNS) that does not fit the picture");
            parts.trns = data + at;
            parts.trnsSize = whole;
        } else if (isIdat) {
            if (idatEnded) return fail(why, "a PNG file whose image data (IDAT) is split");
            if (colour == 3 && !parts.plte) return fail(why, "a PNG palette picture without its palette (PLTE)");
            if (!parts.idat) parts.idat = data + at;
            parts.idatSize += whole;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            if (length != 0) return fail(why, "a PNG end (IEND) of invalid length");
            if (!parts.idat) return fail(why, "a PNG file without image data (IDAT)");
            // The sum cannot overflow, as the length was checked against the remaining bytes.
            // Bytes after the end are refused, not ignored.
            if (at + whole != size) return fail(why, "a PNG file with bytes after its end (IEND)");
            parts.iend = data + at;
            break;
        } else if (!(type[0] & 0x20)) {
            // An upper-case first letter marks a chunk that a decoder must understand. Lower-case
            // ones fall through and are skipped, though their length, type and CRC were checked
            // like the others.
            return fail(why, "a PNG file with a critical chunk the game does not know");
        }
        at += whole;
    }
    // Written only on success, so a failed check leaves the caller's width and height as they
    // were.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Reads the checked parts one after another as one PNG file; past their end it gives zeros (a chunk of length
// and type zero, which the decoder stops at as invalid) and reports a short read, so that a decoder that
// ignores short reads cannot loop on stale bytes.
struct PartsReader {
    // Five places, one for each part that decodePng adds; `add` does not check for room, so a
    // sixth part needs a larger array.
    std::pair<const unsigned char*, size_t> spans[5];
    int count = 0;
    size_t total = 0, pos = 0;
    void add(const unsigned char* p, size_t n) {
        // Absent parts, such as the palette of an RGB picture, take no place.
        if (!p || n == 0) return;
        spans[count++] = {p, n};
        total += n;
    }
    // Finds the spans that cover the position and copies across their borders. With spans of 33
    // and 24 bytes, a read of 10 at position 30 takes 3 bytes from the first and 7 from the
    // second.
    size_t read(unsigned char* out, size_t n) {
        size_t done = 0, offset = 0;
        for (int i = 0; i < count && done < n; ++i) {
            const auto [p, len] = spans[i];
            if (pos + done < offset + len) {
                const size_t from = pos + done - offset, take = std::min(len - from, n - done);
                std::memcpy(out + done, p + from, take);
                done += take;
            }
            offset += len;
        }
        // Moves by the real bytes alone, so the position never passes `total` and the zeros below
        // do not count as read.
        pos += done;
        if (done < n) std::memset(out + done, 0, n - done);
        return done;
    }
};

// The stream borrows the reader, which must stay in place until the stream is freed. The caller
// frees the stream; null means that SDL had no memory for it.
SDL_RWops* partsStream(PartsReader& parts) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &parts;
    rw->size = [](SDL_RWops* c) -> Sint64 {
        return static_cast<Sint64>(static_cast<PartsReader*>(c->hidden.unknown.data1)->total);
    };
    rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
        auto* r = static_cast<PartsReader*>(c->hidden.unknown.data1);
        const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(r->pos) : Sint64(r->total);
        const Sint64 to = base + offset;
        // Seeking exactly to the end is allowed; beyond it the call fails with -1, which
        // SDL_SetError returns, and the position stays.
        if (to < 0 || to > Sint64(r->total)) return SDL_SetError("seek out of the picture");
        r->pos = static_cast<size_t>(to);
        return to;
    };
    rw->read = [](SDL_RWops* c, void* p, size_t size, size_t n) -> size_t {
        if (size == 0 || n == 0) return 0;
        // Keeps size * n from wrapping to a small number, which would make the result wrong.
        if (n > SIZE_MAX / size) n = SIZE_MAX / size;
        auto* r = static_cast<PartsReader*>(c->hidden.unknown.data1);
        // SDL counts whole items here, so a partly read last item is not reported.
        return r->read(static_cast<unsigned char*>(p), size * n) / size;
    };
    rw->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t { return 0; };
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    return rw;
}

}  // namespace

// The inversions at both ends cancel between chained calls, so passing one call's result as the
// next call's `crc` gives the CRC of the joined bytes.
uint32_t crc32(const unsigned char* p, size_t n, uint32_t crc) {
    uint32_t c = ~crc;
    while (n >= 8) {
        // The four bytes are put together by hand, lowest first, so the result does not depend on
        // the machine's byte order or on alignment.
        const uint32_t a = c ^ (uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
        // The first byte has seven more after it in this step and so uses t[7]; the last has none
        // and uses t[0]. Only the first four mix with the running CRC, which is 32 bits wide.
        c = kCrc.t[7][a & 0xFF] ^ kCrc.t[6][(a >> 8) & 0xFF] ^ kCrc.t[5][(a >> 16) & 0xFF] ^ kCrc.t[4][a >> 24] ^
            kCrc.t[3][p[4]] ^ kCrc.t[2][p[5]] ^ kCrc.t[1][p[6]] ^ kCrc.t[0][p[7]];
        p += 8;
        n -= 8;
    }
    while (n--) c = kCrc.t[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
    return ~c;
}

bool checkPng(const unsigned char* data, size_t size, int& width, int& height, std::string* why) {
    PngParts parts;
    return checkParts(data, size, width, height, parts, why);
}

bool checkPngFile(const std::string& path, int& width, int& height, std::string* why) {
    std::string bytes;
    if (!readRegularFile(path, kMaxPictureFileBytes, bytes, why)) return false;
    return checkPng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), width, height, why);
}

// `reader` refers to `data`, so the bytes have to stay valid until the decoder returns; the
// surface has its own pixels.
SDL_Surface* decodePng(const unsigned char* data, size_t size, std::string* why) {
    PngParts parts;
    int w = 0, h = 0;
    if (!checkParts(data, size, w, h, parts, why)) return nullptr;
    PartsReader reader;
    // 33 bytes are the signature's 8 and the IHDR chunk's 25. The order of these calls is the
    // order in which the decoder meets the chunks.
    reader.add(parts.head, 33);
    reader.add(parts.plte, parts.plteSize);
    reader.add(parts.trns, parts.trnsSize);
    reader.add(parts.idat, parts.idatSize);
    reader.add(parts.iend, 12);
    SDL_RWops* rw = partsStream(reader);
    // PNG only: whatever the bytes look like, no other decoder is tried.
    SDL_Surface* loaded = rw ? IMG_LoadPNG_RW(rw) : nullptr;
    // IMG_LoadPNG_RW leaves its stream open, so it is freed here whether or not the decoding
    // worked.
    if (rw) SDL_FreeRW(rw);
    // Layout has been given the header's size, so pixels of another size are treated as a failed
    // decode.
    if (loaded && (loaded->w != w || loaded->h != h)) {
        SDL_FreeSurface(loaded);
        loaded = nullptr;
    }
    if (!loaded) {
        fail(why, "a PNG file whose pixels do not decode");
        return nullptr;
    }
    if (loaded->format->format == SDL_PIXELFORMAT_RGBA32) return loaded;
    // Palette, grey and plain RGB pictures arrive in other formats; scanAlpha accepts RGBA32
    // alone. The conversion makes a new surface, so the first is freed even if the conversion
    // fails.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) fail(why, "no memory for the picture's pixels");
    return rgba;
}

SDL_Surface* decodeRgba(const std::string& path, std::string* why) {
    std::string bytes;
    if (!readRegularFile(path, kMaxPictureFileBytes, bytes, why)) return nullptr;
    return decodePng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), why);
}

// Checks the closing CRC before it reads any entry. The old contents of `sizes` are dropped even
// when the text is then refused.
bool parsePictureSizes(const std::string& text, std::map<std::string, std::pair<int, int>>& sizes, std::string* why) {
    sizes.clear();
    // The last line: "crc32<TAB>" and eight hex digits of the CRC of everything before it.
    const size_t end = text.size() && text.back() == '\n' ? text.size() - 1 : text.size();
    // The search starts before a final newline, so that it finds the one that ends the previous
    // line. In a one-entry index "a<TAB>3<TAB>4" the newline is at 5, the CRC line starts at 6 and
    // the CRC covers those 6 bytes.
    const size_t last = text.rfind('\n', end ? end - 1 : 0);
    const size_t lineStart = last == std::string::npos ? 0 : last + 1;
    const std::string tail = text.substr(lineStart, end - lineStart);
    // 14 is six characters of "crc32<TAB>" and eight digits; upper-case digits are refused.
    if (tail.size() != 14 || tail.compare(0, 6, "crc32\t") != 0 ||
        tail.find_first_not_of("0123456789abcdef", 6) != std::string::npos)
        return fail(why, "an index of picture sizes without its closing CRC line");
    const uint32_t want = static_cast<uint32_t>(std::strtoul(tail.c_str() + 6, nullptr, 16));
    if (crc32(reinterpret_cast<const unsigned char*>(text.data()), lineStart) != want)
        return fail(why, "a damaged index of picture sizes (its CRC does not match)");
    size_t at = 0;
    while (at < lineStart) {
        // A newline is sure to be found, because lineStart lies just after one and `at` is still
        // before it.
        const size_t nl = text.find('\n', at);
        const std::string line = text.substr(at, nl - at);
        at = nl + 1;
        if (line.empty() || line[0] == '#') continue;
        const size_t t1 = line.find('\t'), t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
        if (t1 == 0 || t2 == std::string::npos) return fail(why, "an index of picture sizes with a bad line");
        int dims[2];
        const std::string fields[2] = {line.substr(t1 + 1, t2 - t1 - 1), line.substr(t2 + 1)};
        for (int i = 0; i < 2; ++i) {
            const std::string& f = fields[i];
            // Five digits at most keep atoi within an int. A third tab ends up in the height field
            // and is refused here as a non-digit.
            if (f.empty() || f.size() > 5 || f.find_first_not_of("0123456789") != std::string::npos)
                return fail(why, "an index of picture sizes with a bad line");
            dims[i] = std::atoi(f.c_str());
        }
        if (dims[0] == 0 || dims[1] == 0 || uint32_t(dims[0]) > kMaxPictureSide ||
            uint32_t(dims[1]) > kMaxPictureSide || uint64_t(dims[0]) * uint64_t(dims[1]) > kMaxPicturePixels)
            return fail(why, "an index of picture sizes with a size beyond any picture's");
        // Should a name occur twice, the later line wins.
        sizes[line.substr(0, t1)] = {dims[0], dims[1]};
    }
    return true;
}

Texture::~Texture() {
    if (texture) SDL_DestroyTexture(texture);
    if (surface) SDL_FreeSurface(surface);
}

// The surface stays owned by the texture, and releasePixels can take it away, so callers should
// not hold on to it. A failure is remembered, and later calls return null without reading the file
// again.
SDL_Surface* Texture::pixels() {
    if (surface || decodeFailed || path.empty()) return surface;
    std::string why;
    surface = decodeRgba(path, &why);
    decodeFailed = surface == nullptr;
    if (decodeFailed) services::textures().reportBroken(file, why);
    return surface;
}

AlphaScan scanAlpha(SDL_Surface* s) {
    AlphaScan scan;
    // SDL_LockSurface comes last in the condition, so no early return leaves the surface locked.
    if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_LockSurface(s) != 0) return scan;
    scan.valid = true;
    scan.w = s->w, scan.h = s->h;
    // One pass over the alpha bytes: whether all are 255, and the box of those that are not 0.
    bool all = true;
    // Starts as an inside-out box that the first visible pixel turns into a real one. If there is
    // none, x1 stays -1, which learnFrom takes to mean wholly transparent.
    int x0 = s->w, x1 = -1, y0 = s->h, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        // In bytes, as a size: a row's offset must not overflow whatever the picture's size.
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
        int first = -1, last = -1;
        for (int x = 0; x < s->w; ++x) {
            const uint8_t a = row[4 * size_t(x) + 3];
            all = all && a == 255;
            if (a != 0) {
                if (first < 0) first = x;
                last = x;
            }
        }
        if (first < 0) continue;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, y);
        // Rows are visited from top to bottom, so the latest visible row is the lowest and needs
        // no comparison.
        y1 = y;
    }
    SDL_UnlockSurface(s);
    scan.opaque = all;
    scan.x0 = x0, scan.y0 = y0, scan.x1 = x1, scan.y1 = y1;
    return scan;
}

void Texture::learnFrom(SDL_Surface* s, bool content) { learnFrom(scanAlpha(s), content); }

void Texture::learnFrom(const AlphaScan& scan, bool content) {
    // Becomes 0 even for pixels that could not be scanned, so the picture no longer counts as not
    // looked at.
    opaque = scan.valid && scan.opaque ? 1 : 0;
    if (!scan.valid || !content) return;
    if (scan.x1 < 0) {
        contentX = contentY = contentW = contentH = 0;
        return;
    }
    constexpr int kMargin = 2;
    contentX = std::max(0, scan.x0 - kMargin);
    contentY = std::max(0, scan.y0 - kMargin);
    // x1 is the last visible column, hence the + 1. Visible columns 10 to 19 of a picture 100 wide
    // give contentX 8 and a width of 22 - 8 = 14; at the edges the margin is cut off.
    contentW = std::min(scan.w, scan.x1 + 1 + kMargin) - contentX;
    contentH = std::min(scan.h, scan.y1 + 1 + kMargin) - contentY;
}

bool Texture::boxFrom(const SDL_Surface* s) const {
    // A soft picture fails this as well: 128 pixels shown 512 wide would give a box in the wrong
    // scale, so it is drawn whole.
    return s && !path.empty() && s->w == width && s->h == height;
}

namespace {
std::function<void(SDL_Surface*)>& pixelsFreer() {
    static std::function<void(SDL_Surface*)> freer;
    return freer;
}
}  // namespace

void setPixelsFreer(std::function<void(SDL_Surface*)> freer) { pixelsFreer() = std::move(freer); }

void Texture::releasePixels() {
    // Pixels made in memory have no file to be decoded from again, so they are kept.
    if (!surface || path.empty() || keepPixels) return;
    if (pixelsFreer()) pixelsFreer()(surface);
    else SDL_FreeSurface(surface);
    // Whoever frees the surface, the texture must forget it here, or the destructor would free it
    // a second time and pixels() would return a dead pointer.
    surface = nullptr;
}

// The picture returned is shared with the cache. The result can be null, for an empty name or for
// a bad file that the index does not list, so callers must test it.
std::shared_ptr<Texture> TextureCache::get(const std::string& file) {
    if (file.empty()) return nullptr;
    auto it = cache_.find(file);
    if (it != cache_.end()) return it->second;
    readSizes();  // with the first picture, so that a damaged index is reported whether or not it is needed
    std::shared_ptr<Texture> tex;
    const std::string path = services::assets().path(file);
    int w = 0, h = 0;
    std::string why;
    const bool good = checkPngFile(path, w, h, &why);
    if (good || recordedSize(file, w, h)) {
        tex = std::make_shared<Texture>();
        tex->file = file;
        tex->path = path;
        // Only a size from the file's header needs this step; recordedSize has already given the
        // size on screen.
        if (good) drawnSize(file, w, h);
        tex->width = w;
        tex->height = h;
        tex->asked = true;
        tex->decodeFailed = !good;  // a picture without pixels, of the size the pack's index records
    }
    // A missing or broken file is remembered too, so it is reported once and not looked for again.
    cache_[file] = tex;
    // The entry is stored before either call, so code run by onUndecoded that asks for the same
    // file finds it in the cache.
    if (!good) reportBroken(file, why);
    else if (onUndecoded) onUndecoded(file);
    return tex;
}

void TextureCache::reportBroken(const std::string& file, const std::string& why) {
    // The name goes into the set before anything is written, so a file asked for or decoded
    // repeatedly is reported once until clear().
    if (!reported_.insert(file).second) return;
    services::trace().event("asset.missing", {{"file", file}});
    // One line, whatever the name holds.
    std::string name = file.substr(0, 200);
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    std::fprintf(stderr, "cannot use %s: %s\n", name.c_str(), why.c_str());
}

void TextureCache::drawnSize(const std::string& file, int& width, int& height) {
    int w = 0, h = 0;
    // Leaves width and height alone when the index does not know the file, so callers can pass the
    // pixels' size in and use whatever comes out.
    if (width <= 0 || height <= 0 || !recordedSize(file, w, h)) return;
    for (int k = 2; k <= kMaxStoredFraction; ++k)
        if (w == k * width && h == k * height) {
            width = w;
            height = h;
            return;
        }
}

bool TextureCache::recordedSize(const std::string& file, int& width, int& height) {
    readSizes();
    auto it = sizes_.find(file);
    if (it == sizes_.end()) return false;
    width = it->second.first;
    height = it->second.second;
    return true;
}

void TextureCache::readSizes() {
    const std::string& dir = services::assets().dir;
    // Changing the assets folder makes the index be read anew, but pictures already cached stay.
    if (sizesRead_ && sizesDir_ == dir) return;
    // Set before the reading, so a missing or broken index is not tried again at each lookup.
    sizesRead_ = true;
    sizesDir_ = dir;
    sizes_.clear();
    // A pack without an index (a test's folder) knows no sizes; a broken one is reported like any asset.
    const std::string path = services::assets().path(kPictureSizesFile);
    struct stat st {};
    // lstat looks at the name itself, so a link that leads nowhere counts as present and goes on
    // to be read and reported.
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return;
    std::string text, why;
    if (!readRegularFile(path, kMaxPictureSizesBytes, text, &why)) {
        reportBroken(kPictureSizesFile, why);
        return;
    }
    if (!parsePictureSizes(text, sizes_, &why)) reportBroken(kPictureSizesFile, why);
}

void TextureCache::releaseUnused() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        const auto& tex = it->second;
        // A count of 1 means that the cache holds the last reference, so erasing the entry
        // destroys the picture with its surface and GPU copy. Null entries stay, which keeps
        // missing files from being looked for again.
        if (tex && tex->asked && tex.use_count() == 1) it = cache_.erase(it);
        else ++it;
    }
}

void TextureCache::dropGpuCopies() {
    for (auto& [name, tex] : cache_)
        if (tex && tex->texture) {
            SDL_DestroyTexture(tex->texture);
            // Without this the texture's destructor would destroy the same GPU copy again.
            tex->texture = nullptr;
        }
}

// Pictures still held elsewhere live on, but the next get makes a new one. Forgetting the reports
// and the index means that broken files are reported afresh and the index is read again.
void TextureCache::clear() {
    cache_.clear();
    reported_.clear();
    sizesRead_ = false;
    sizes_.clear();
}

bool TextureCache::hasPixels(const std::string& file) const {
    auto it = cache_.find(file);
    // Remembered missing files and failed decodes count as done, since decoding them ahead would
    // bring nothing.
    return it != cache_.end() && (!it->second || it->second->surface || it->second->decodeFailed);
}

// Each path either stores the surface or frees it, so the caller must not touch it after this
// call.
void TextureCache::adopt(const std::string& file, SDL_Surface* rgba, const AlphaScan* alpha) {
    if (!rgba) return;
    if (file.empty()) {
        SDL_FreeSurface(rgba);
        return;
    }
    auto it = cache_.find(file);
    if (it != cache_.end()) {
        // Known already: the decoded pixels are taken only if it has none yet.
        Texture* tex = it->second.get();
        if (tex) tex->asked = true;  // decoded because the game wanted it
        // A picture that already has a GPU copy needs no pixels for drawing, and a failed one
        // keeps its failed state; in both cases the new surface is freed.
        if (tex && !tex->surface && !tex->texture && !tex->decodeFailed) {
            tex->surface = rgba;
            // What was learned earlier is kept; a picture whose pixels were released and decoded
            // again is not learned a second time.
            if (alpha && tex->opaque < 0) tex->learnFrom(*alpha, tex->boxFrom(rgba));
        } else {
            SDL_FreeSurface(rgba);
        }
        return;
    }
    auto tex = std::make_shared<Texture>();
    tex->file = file;
    tex->path = services::assets().path(file);
    tex->width = rgba->w;
    tex->height = rgba->h;
    // Comes before boxFrom below, which compares the pixels with the size on screen and so rejects
    // the box of a soft picture.
    drawnSize(file, tex->width, tex->height);
    tex->surface = rgba;
    if (alpha) tex->learnFrom(*alpha, tex->boxFrom(rgba));
    cache_[file] = tex;
}

}  // namespace eng
