// Images loaded from the asset pack, cached by file name.
//
// A picture is checked when it is asked for, without decoding it: it must be a PNG (the pack holds nothing
// else) whose chunks are whole, in order and intact (their CRCs), of at most kMaxPictureSide pixels a side and
// kMaxPicturePixels in all. Its size is all that layout, bounding boxes, the trace and the dump need; its
// pixels are decoded the first time something draws it (a frame on screen, a screenshot, a render target), so a
// headless run that takes no screenshot decodes hardly any. A picture that is missing, fails the check or
// fails to decode is an "asset.missing" in the trace and one line on stderr, once; it draws nothing, at the
// size the pack's index (kPictureSizesFile, written by the asset build) records for it, so that what the
// layout puts there can still be touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

struct SDL_Texture;
struct SDL_Surface;

namespace eng {

// What one pass over a picture's alpha finds: whether every pixel is fully opaque, and the box of the pixels
// that are not fully transparent (x1 < x0 when there is none). `valid` is false for pixels of a layout other
// than RGBA32, which teach nothing. A pure function of the pixels, so the decoder threads can take it on while
// they hold a picture, and the frame that shows it need not.
struct AlphaScan {
    bool valid = false;
    bool opaque = false;
    int w = 0, h = 0;  // the pixels' size
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
};
AlphaScan scanAlpha(SDL_Surface* rgba);

struct Texture {
    std::string file;
    std::string path;                // where its pixels are decoded from (empty: made in memory, no file)
    int width = 0, height = 0;       // its size on screen; a soft picture's pixels are fewer (drawnSize)
    SDL_Texture* texture = nullptr;  // GPU copy, made lazily for the current renderer
    SDL_Surface* surface = nullptr;  // CPU copy in RGBA32 once decoded (or given); see pixels()
    int opaque = -1;                 // every pixel fully opaque: 1 yes, 0 no, -1 not looked at yet
    // The part of the picture that has any visible pixel, in pixels, with a margin of two transparent ones
    // (so filtering at its edges is as it would be): what a draw needs to cover. Known together with
    // `opaque`, for pictures from files and render targets (w < 0: not known, the picture is drawn whole); an
    // empty one (w == 0) is a wholly transparent picture.
    int contentX = 0, contentY = 0, contentW = -1, contentH = -1;
    // The part of the picture its GPU copy holds, in pixels (w < 0: all of it). The window's copies of pictures
    // from files hold only their visible box: the transparent rest would only take memory.
    int copyX = 0, copyY = 0, copyW = -1, copyH = -1;
    bool drawnWhole = false;         // drawn in ways its visible box cannot serve (particles): copied whole
    bool decodeFailed = false;       // the file's pixels could not be read: not tried again
    bool keepPixels = false;         // drawn offscreen (render targets), where renderer copies come and go
    bool asked = false;              // the game asked for it (not only decoded ahead)
    // Its pixels are redrawn in place (render targets): its GPU copies keep the pixels' own layout, so that
    // the rows that changed are uploaded into them as they are (Renderer::refresh).
    bool changesInPlace = false;
    ~Texture();
    // The pixels, decoded from `path` the first time they are needed; null when they cannot be had.
    SDL_Surface* pixels();
    // Learns from RGBA32 pixels whether the picture is opaque and, with `content`, the box of its visible
    // pixels (contentX...); pixels of another layout teach nothing (the picture counts as not opaque).
    void learnFrom(SDL_Surface* rgba, bool content);
    void learnFrom(const AlphaScan& scan, bool content);
    // Whether the box of visible pixels can be learned from these pixels: only for a picture from a file
    // whose pixels have the size its header gave (pictures made in memory learn their own box as their pixels
    // change; a header that lied gives other sizes: those are drawn whole).
    bool boxFrom(const SDL_Surface* rgba) const;
    // Frees the decoded pixels of a picture from a file (the window's renderer does once it holds its copy);
    // they are decoded again should anything need them. They go to the pixels' freer (setPixelsFreer).
    void releasePixels();
};

// Where the pixels that pictures let go (releasePixels) are freed, on the main thread: at once by default (an
// empty freer); the windowed host hands them to its decoder's thread, as handing a picture's memory back to
// the system takes a fraction of a millisecond per picture that the frame need not spend.
void setPixelsFreer(std::function<void(SDL_Surface*)> freer);

class TextureCache {
public:
    // Loads "<assets dir>/<file>"; a file that is missing or fails the check is traced as "asset.missing"
    // {file} (and said on stderr) the first time it is asked for, and gives a picture without pixels of the
    // size the pack's index records for it, or null when the index does not know it.
    std::shared_ptr<Texture> get(const std::string& file);
    void clear();
    // Destroys every GPU copy (call before the renderer they belong to goes away); the images stay loaded.
    void dropGpuCopies();
    // Takes an RGBA32 surface decoded ahead of time (the windowed host decodes the pack on a worker thread) as
    // the pixels of `file`, unless they are decoded already; the cache owns the surface either way.
    // With `alpha` (scanAlpha of the same pixels, made where they were decoded), the picture knows at once
    // whether it is opaque and where its visible box lies, and no frame scans them again.
    void adopt(const std::string& file, SDL_Surface* rgba, const AlphaScan* alpha = nullptr);
    // Whether the pixels of `file` are decoded already (nothing to decode ahead).
    bool hasPixels(const std::string& file) const;
    // Forgets the pictures the game asked for that nothing holds any more (the windowed host calls this once
    // the scene that used them is gone); pictures decoded ahead and not yet asked for stay, and missing files
    // stay remembered.
    void releaseUnused();
    // Called on the main thread with a file whose pixels are wanted soon (a picture just asked for, known by
    // its size only): the windowed host's decoder decodes those first.
    std::function<void(const std::string& file)> onUndecoded;
    // Traces "asset.missing" {file} and writes one line on stderr saying why, the first time for each file.
    void reportBroken(const std::string& file, const std::string& why);
    // The size the pack's index records for a picture; false when it records none (or the index is broken).
    bool recordedSize(const std::string& file, int& width, int& height);
    // The size a picture whose pixels are `width` x `height` takes on screen: the index's size when that is
    // exactly 2 to kMaxStoredFraction times the pixels' in both directions (a soft picture, a glow or rays,
    // which the pack stores smaller and the renderer stretches), else the pixels' own.
    void drawnSize(const std::string& file, int& width, int& height);

private:
    std::map<std::string, std::shared_ptr<Texture>> cache_;
    std::set<std::string> reported_;
    // The pack's index of picture sizes, read once for each assets folder.
    std::string sizesDir_;
    bool sizesRead_ = false;
    std::map<std::string, std::pair<int, int>> sizes_;
    void readSizes();
};

// ---- pictures from outside
// The largest picture the pack has is 768 x 1024 (the backgrounds); these leave room for larger ones, and keep
// a decoded picture within 16 MB.
constexpr uint32_t kMaxPictureSide = 4096;
constexpr uint64_t kMaxPicturePixels = uint64_t(2048) * 2048;
constexpr size_t kMaxPictureFileBytes = size_t(16) << 20;
// The pack's index of picture sizes: "file<TAB>width<TAB>height" lines, then "crc32<TAB>" and the CRC-32 (8
// hex digits) of every byte before that line.
constexpr const char* kPictureSizesFile = "picture_sizes.tsv";
constexpr size_t kMaxPictureSizesBytes = size_t(1) << 20;
// A soft picture may be stored at down to this fraction of its size a side (TextureCache::drawnSize).
constexpr int kMaxStoredFraction = 4;

// Checks PNG bytes without decoding them: the signature; IHDR first, with a size within the limits and a
// valid depth, colour type, compression, filter and interlace; every chunk whole within the bytes, with a
// valid type and a matching CRC; PLTE and tRNS (once each) before the first IDAT, PLTE where the colour type
// needs or allows it; the IDATs one after another; no unknown critical chunk; IEND last, ending the bytes.
// Gives the size; false with *why set otherwise.
bool checkPng(const unsigned char* data, size_t size, int& width, int& height, std::string* why = nullptr);
// The same for a file, which must be a regular file of at most kMaxPictureFileBytes.
bool checkPngFile(const std::string& path, int& width, int& height, std::string* why = nullptr);
// Checks PNG bytes as checkPng does, then decodes them into a new RGBA32 surface (the caller owns it); null
// with *why set when they fail the check or do not decode. Whatever the bytes, the decoder cannot read past
// them (it is given zeros there, which it stops at). Safe on any thread.
SDL_Surface* decodePng(const unsigned char* data, size_t size, std::string* why = nullptr);
// Reads and decodes a picture file as decodePng does.
SDL_Surface* decodeRgba(const std::string& path, std::string* why = nullptr);
// Parses the index of picture sizes; false with *why set when it is not whole and well formed.
bool parsePictureSizes(const std::string& text, std::map<std::string, std::pair<int, int>>& sizes,
                       std::string* why = nullptr);
// The CRC-32 of PNG chunks and zlib (polynomial 0xEDB88320), continued from `crc` (0 to start).
uint32_t crc32(const unsigned char* data, size_t size, uint32_t crc = 0);

}  // namespace eng
