// Images loaded from the asset pack, cached by file name.
#pragma once

#include <map>
#include <memory>
#include <string>

struct SDL_Texture;
struct SDL_Surface;

namespace eng {

struct Texture {
    std::string file;
    int width = 0, height = 0;
    SDL_Texture* texture = nullptr;  // GPU copy, made lazily for the current renderer (null headless-less tests)
    SDL_Surface* surface = nullptr;  // CPU copy in RGBA32, kept for render targets' CPU path
    int opaque = -1;                 // every pixel fully opaque: 1 yes, 0 no, -1 not looked at yet
    ~Texture();
};

class TextureCache {
public:
    // Loads "<assets dir>/<file>"; returns null for a missing or unreadable file, and traces "asset.missing"
    // {file} the first time a file is asked for and not found.
    std::shared_ptr<Texture> get(const std::string& file);
    void clear();
    // Destroys every GPU copy (call before the renderer they belong to goes away); the images stay loaded.
    void dropGpuCopies();
    // Takes an RGBA32 surface decoded ahead of time (the windowed host decodes the pack on a worker thread) as
    // the image of `file`, unless the file is cached already; the cache owns the surface either way.
    void adopt(const std::string& file, SDL_Surface* rgba);

private:
    std::map<std::string, std::shared_ptr<Texture>> cache_;
};

}  // namespace eng
