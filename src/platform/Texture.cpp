#include "Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Services.h"
#include "Trace.h"

namespace eng {

SDL_Surface* decodeRgba(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded || loaded->format->format == SDL_PIXELFORMAT_RGBA32) return loaded;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

namespace {

uint32_t bigEndian(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

}  // namespace

bool readPngSize(const std::string& path, int& width, int& height) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char h[24];
    const size_t n = std::fread(h, 1, sizeof h, f);
    std::fclose(f);
    // The signature, then the first chunk: IHDR, 13 bytes, opening with the width and the height.
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n != sizeof h || std::memcmp(h, kSignature, 8) != 0 || bigEndian(h + 8) != 13 ||
        std::memcmp(h + 12, "IHDR", 4) != 0)
        return false;
    const uint32_t w = bigEndian(h + 16), hh = bigEndian(h + 20);
    constexpr uint32_t kMaxSide = 16384;  // beyond any picture of the game, and what SDL surfaces handle
    if (w == 0 || hh == 0 || w > kMaxSide || hh > kMaxSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(hh);
    return true;
}

Texture::~Texture() {
    if (texture) SDL_DestroyTexture(texture);
    if (surface) SDL_FreeSurface(surface);
}

SDL_Surface* Texture::pixels() {
    if (surface || decodeFailed || path.empty()) return surface;
    surface = decodeRgba(path);
    // A file whose header promised another size keeps the promised one for layout; it draws what it holds.
    decodeFailed = surface == nullptr;
    return surface;
}

void Texture::learnFrom(SDL_Surface* s, bool content) {
    opaque = 0;
    if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_LockSurface(s) != 0) return;
    // One pass over the alpha bytes: whether all are 255, and the box of those that are not 0.
    bool all = true;
    int x0 = s->w, x1 = -1, y0 = s->h, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        int first = -1, last = -1;
        for (int x = 0; x < s->w; ++x) {
            const uint8_t a = row[4 * x + 3];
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
        y1 = y;
    }
    SDL_UnlockSurface(s);
    opaque = all ? 1 : 0;
    if (!content) return;
    if (x1 < 0) {
        contentX = contentY = contentW = contentH = 0;
        return;
    }
    constexpr int kMargin = 2;
    contentX = std::max(0, x0 - kMargin);
    contentY = std::max(0, y0 - kMargin);
    contentW = std::min(s->w, x1 + 1 + kMargin) - contentX;
    contentH = std::min(s->h, y1 + 1 + kMargin) - contentY;
}

void Texture::releasePixels() {
    if (!surface || path.empty() || keepPixels) return;
    SDL_FreeSurface(surface);
    surface = nullptr;
}

std::shared_ptr<Texture> TextureCache::get(const std::string& file) {
    if (file.empty()) return nullptr;
    auto it = cache_.find(file);
    if (it != cache_.end()) return it->second;
    std::shared_ptr<Texture> tex;
    const std::string path = services::assets().path(file);
    int w = 0, h = 0;
    if (readPngSize(path, w, h)) {
        tex = std::make_shared<Texture>();
        tex->width = w;
        tex->height = h;
    } else if (SDL_Surface* rgba = decodeRgba(path)) {  // another kind of image: decoded now
        tex = std::make_shared<Texture>();
        tex->width = rgba->w;
        tex->height = rgba->h;
        tex->surface = rgba;
    }
    if (tex) {
        tex->file = file;
        tex->path = path;
        tex->asked = true;
    }
    // A missing file is remembered too, so it is reported once and not looked for again.
    cache_[file] = tex;
    if (!tex) services::trace().event("asset.missing", {{"file", file}});
    else if (!tex->surface && onUndecoded) onUndecoded(file);
    return tex;
}

void TextureCache::releaseUnused() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        const auto& tex = it->second;
        if (tex && tex->asked && tex.use_count() == 1) it = cache_.erase(it);
        else ++it;
    }
}

void TextureCache::dropGpuCopies() {
    for (auto& [name, tex] : cache_)
        if (tex && tex->texture) {
            SDL_DestroyTexture(tex->texture);
            tex->texture = nullptr;
        }
}

void TextureCache::clear() { cache_.clear(); }

bool TextureCache::hasPixels(const std::string& file) const {
    auto it = cache_.find(file);
    return it != cache_.end() && (!it->second || it->second->surface || it->second->decodeFailed);
}

void TextureCache::adopt(const std::string& file, SDL_Surface* rgba) {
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
        if (tex && !tex->surface && !tex->texture && !tex->decodeFailed) tex->surface = rgba;
        else SDL_FreeSurface(rgba);
        return;
    }
    auto tex = std::make_shared<Texture>();
    tex->file = file;
    tex->path = services::assets().path(file);
    tex->width = rgba->w;
    tex->height = rgba->h;
    tex->surface = rgba;
    cache_[file] = tex;
}

}  // namespace eng
