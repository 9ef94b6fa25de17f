// Fuzz target: the picture path, everything a pack file under a picture's name goes through (Texture.h): the
// check of the PNG's structure, the decode of what passes it and the look at its pixels; and the pack's
// index of picture sizes. Beyond crashes and sanitizer reports, it fails an input whose decoding writes more
// than kMaxStderrBytes on stderr (the decoder's warnings must not flood) or takes longer than libFuzzer's
// -timeout (they must not loop). Each input is tried as it is and with its chunks' CRCs made right, so that
// the fuzzer gets past the CRCs to the chunk order and the decoder.
#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "Texture.h"

namespace {

constexpr off_t kMaxStderrBytes = 4096;
int realStderr = -1, decoderLog = -1;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SDL_SetMainReady();
    // What the decoder writes on stderr goes to a file, measured for each input (a crash report too: the run
    // script shows it).
    realStderr = ::dup(2);
    decoderLog = ::open("fuzz_picture.stderr", O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    return 0;
}

namespace {

uint32_t bigEndian(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }

// The bytes with every chunk's CRC made right (as far as the chunks' lengths lead), so that the fuzzer gets
// past the CRC check to the chunk order and the decoder.
std::string withCrcsMadeRight(const uint8_t* data, size_t size) {
    std::string out(reinterpret_cast<const char*>(data), size);
    auto* p = reinterpret_cast<uint8_t*>(out.data());
    for (size_t at = 8; at + 12 <= size;) {
        const uint32_t length = bigEndian(p + at);
        if (length > size - at - 12) break;
        const uint32_t crc = eng::crc32(p + at + 4, size_t(length) + 4);
        for (int i = 0; i < 4; ++i) p[at + 8 + length + i] = uint8_t(crc >> (24 - 8 * i));
        at += size_t(length) + 12;
    }
    return out;
}

void onePicture(const uint8_t* data, size_t size) {
    int w = 0, h = 0;
    std::string why;
    const bool passes = eng::checkPng(data, size, w, h, &why);
    if (!passes && why.empty()) std::abort();  // a refusal always says why
    if (passes && (w <= 0 || h <= 0 || uint64_t(w) * uint64_t(h) > eng::kMaxPicturePixels)) std::abort();
    if (SDL_Surface* s = eng::decodePng(data, size, &why)) {
        if (!passes || s->w != w || s->h != h || s->format->format != SDL_PIXELFORMAT_RGBA32) std::abort();
        eng::Texture t;
        t.width = w;
        t.height = h;
        t.learnFrom(s, true);
        if (t.contentW < 0 || t.contentX + t.contentW > w || t.contentY + t.contentH > h) std::abort();
        SDL_FreeSurface(s);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (decoderLog >= 0) {
        ::ftruncate(decoderLog, 0);
        ::lseek(decoderLog, 0, SEEK_SET);
        ::dup2(decoderLog, 2);
    }
    onePicture(data, size);
    const std::string fixed = withCrcsMadeRight(data, size);
    onePicture(reinterpret_cast<const uint8_t*>(fixed.data()), fixed.size());
    std::map<std::string, std::pair<int, int>> sizes;
    eng::parsePictureSizes(std::string(reinterpret_cast<const char*>(data), size), sizes);
    if (decoderLog >= 0) {
        std::fflush(stderr);
        struct stat st {};
        ::fstat(decoderLog, &st);
        ::dup2(realStderr, 2);
        if (st.st_size > kMaxStderrBytes) {
            std::fprintf(stderr, "the decoder wrote %lld bytes on stderr for one picture (see fuzz_picture.stderr)\n",
                         static_cast<long long>(st.st_size));
            std::abort();
        }
    }
    return 0;
}
