// The headless picture (a software renderer drawing into a surface of the design size) and screenshots.
#include <SDL_image.h>

#include "Engine.h"
#include "Files.h"
#include "HostParts.h"
#include "Renderer.h"
#include "Services.h"

namespace eng::host {

bool openHeadless(Window& w, std::string& error) {
    w.canvas = SDL_CreateRGBSurfaceWithFormat(0, kDesignWidth, kDesignHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!w.canvas) {
        error = SDL_GetError();
        return false;
    }
    // The renderer draws straight into the canvas's pixels, so the canvas must outlive it. If this
    // step fails, the canvas stays in w.
    w.sdl = SDL_CreateSoftwareRenderer(w.canvas);
    if (!w.sdl) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

void drawFrame(Renderer& r) {
    auto& engine = Engine::get();
    const Size design = engine.getDesignResolution();
    // Set before every draw, so a changed design resolution takes effect with the next frame.
    r.setDesignSize(design.width, design.height);
    engine.drawFrame(r, {0, 0, 0, 255});
}

namespace {

// An SDL stream that collects what is written to it, so the PNG is made in memory and its file write checked.
SDL_RWops* memoryWriter(std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    // Only a pointer is kept: the string must outlive the stream.
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    // Any seek leaves the position alone and reports the end, since writes can only append.
    rw->seek = [](SDL_RWops* c, Sint64, int) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    // SDL counts objects, not bytes: size 4 and n 10 append 40 bytes and return 10.
    rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
        static_cast<std::string*>(c->hidden.unknown.data1)->append(static_cast<const char*>(p), size * n);
        return n;
    };
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    return rw;
}

}  // namespace

bool saveScreenshot(Renderer& r, const std::string& file, std::string& error) {
    // Drawn again because a presented back buffer need not keep its contents.
    drawFrame(r);
    const int w = r.outputWidth(), h = r.outputHeight();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) {
        error = SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(r.sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
    if (!ok) error = SDL_GetError();
    std::string png;
    if (ok) {
        SDL_RWops* rw = memoryWriter(png);
        // The 1 has SDL_image close the stream, which frees it but leaves the bytes in png.
        if (!rw || IMG_SavePNG_RW(shot, rw, 1) != 0 || png.empty()) {
            ok = false;
            error = IMG_GetError();
        }
    }
    SDL_FreeSurface(shot);
    // After a failed read or encoding the file is not touched, and error keeps that first reason.
    return ok && writeWholeFile(file, png, &error);
}

}  // namespace eng::host
