// The headless picture (a software renderer drawing into a surface of the design size) and screenshots.
#include <SDL_image.h>

#include "Engine.h"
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
    r.setDesignSize(design.width, design.height);
    r.clear({0, 0, 0, 255});
    engine.draw(r);
}

bool saveScreenshot(Renderer& r, const std::string& file, std::string& error) {
    drawFrame(r);
    const int w = r.outputWidth(), h = r.outputHeight();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) {
        error = SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(r.sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
    if (!ok) error = SDL_GetError();
    else if (IMG_SavePNG(shot, file.c_str()) != 0) {
        ok = false;
        error = IMG_GetError();
    }
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace eng::host
