#include "Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include "Services.h"
#include "Trace.h"

namespace eng {

Texture::~Texture() {
    if (texture) SDL_DestroyTexture(texture);
    if (surface) SDL_FreeSurface(surface);
}

std::shared_ptr<Texture> TextureCache::get(const std::string& file) {
    if (file.empty()) return nullptr;
    auto it = cache_.find(file);
    if (it != cache_.end()) return it->second;
    std::shared_ptr<Texture> tex;
    if (SDL_Surface* loaded = IMG_Load(services::assets().path(file).c_str())) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (rgba) {
            tex = std::make_shared<Texture>();
            tex->file = file;
            tex->width = rgba->w;
            tex->height = rgba->h;
            tex->surface = rgba;
        }
    }
    // A missing file is remembered too, so it is reported once and not looked for again.
    cache_[file] = tex;
    if (!tex) services::trace().event("asset.missing", {{"file", file}});
    return tex;
}

void TextureCache::dropGpuCopies() {
    for (auto& [name, tex] : cache_)
        if (tex && tex->texture) {
            SDL_DestroyTexture(tex->texture);
            tex->texture = nullptr;
        }
}

void TextureCache::clear() { cache_.clear(); }

void TextureCache::adopt(const std::string& file, SDL_Surface* rgba) {
    if (!rgba) return;
    if (file.empty() || cache_.count(file)) {
        SDL_FreeSurface(rgba);
        return;
    }
    auto tex = std::make_shared<Texture>();
    tex->file = file;
    tex->width = rgba->w;
    tex->height = rgba->h;
    tex->surface = rgba;
    cache_[file] = tex;
}

}  // namespace eng
