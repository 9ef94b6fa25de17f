// Images loaded from the asset pack, cached by file name.
//
// A PNG is read no further than its header when it is asked for: its size is all that layout, bounding boxes,
// the trace and the dump need. Its pixels are decoded the first time something draws it (a frame on screen, a
// screenshot, a render target), so a headless run that takes no screenshot decodes hardly any.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

struct SDL_Texture;
struct SDL_Surface;

namespace eng {

struct Texture {
    std::string file;
    std::string path;                // where its pixels are decoded from (empty: made in memory, no file)
    int width = 0, height = 0;
    SDL_Texture* texture = nullptr;  // GPU copy, made lazily for the current renderer
    SDL_Surface* surface = nullptr;  // CPU copy in RGBA32 once decoded (or given); see pixels()
    int opaque = -1;                 // every pixel fully opaque: 1 yes, 0 no, -1 not looked at yet
    // The part of the picture that has any visible pixel, in pixels, with a margin of two transparent ones
    // (so filtering at its edges is as it would be): what a draw needs to cover. Known together with
    // `opaque`, for pictures from files and render targets (w < 0: not known, the picture is drawn whole); an
    // empty one (w == 0) is a wholly transparent picture.
    int contentX = 0, contentY = 0, contentW = -1, contentH = -1;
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
    // Frees the decoded pixels of a picture from a file (the window's renderer does once it holds its copy);
    // they are decoded again should anything need them.
    void releasePixels();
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
    // the pixels of `file`, unless they are decoded already; the cache owns the surface either way.
    void adopt(const std::string& file, SDL_Surface* rgba);
    // Whether the pixels of `file` are decoded already (nothing to decode ahead).
    bool hasPixels(const std::string& file) const;
    // Forgets the pictures the game asked for that nothing holds any more (the windowed host calls this once
    // the scene that used them is gone); pictures decoded ahead and not yet asked for stay, and missing files
    // stay remembered.
    void releaseUnused();
    // Called on the main thread with a file whose pixels are wanted soon (a picture just asked for, known by
    // its size only): the windowed host's decoder decodes those first.
    std::function<void(const std::string& file)> onUndecoded;

private:
    std::map<std::string, std::shared_ptr<Texture>> cache_;
};

// Reads the width and height from a PNG file's header; false when the file is not a PNG (or not there).
bool readPngSize(const std::string& path, int& width, int& height);

// Decodes an image file into a new RGBA32 surface (the caller owns it); null when it cannot be read. Safe on
// any thread.
SDL_Surface* decodeRgba(const std::string& path);

}  // namespace eng
