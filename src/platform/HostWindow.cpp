// The game window: its default size, the surface attributes the app asks for, the renderer, and how window
// coordinates map into design space.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "Engine.h"
#include "HostParts.h"
#include "Renderer.h"
#include "Services.h"

namespace eng::host {

namespace {

// The default window: 90% of the usable display height at 3:4, narrower if the display is.
void defaultWindowSize(int& w, int& h) {
    SDL_Rect usable{0, 0, kDesignWidth, kDesignHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) usable = {0, 0, 1024, 1024};
    h = static_cast<int>(usable.h * 0.9);
    w = h * 3 / 4;
    if (w > usable.w * 0.9) {
        w = static_cast<int>(usable.w * 0.9);
        h = w * 4 / 3;
    }
    w = std::max(w, 120);
    h = std::max(h, 160);
}

void setSurfaceAttributes(const Application::SurfaceAttributes& a) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.samples);
}

}  // namespace

Vec2 Window::toDesign(float wx, float wy) const {
    int w = kDesignWidth, h = kDesignHeight;
    if (window) SDL_GetWindowSize(window, &w, &h);
    const Size d = Engine::get().getDesignResolution();
    return {wx * d.width / std::max(1, w), d.height - wy * d.height / std::max(1, h)};
}

Vec2 Window::normalizedToDesign(float nx, float ny) const {
    const Size d = Engine::get().getDesignResolution();
    return {nx * d.width, d.height - ny * d.height};
}

bool openWindow(Window& w, Application& app, const HostConfig& config, std::string& error) {
    setSurfaceAttributes(app.surfaceAttributes());
    int width = kDesignWidth, height = kDesignHeight;
    defaultWindowSize(width, height);
    w.window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE);
    if (!w.window) {
        error = SDL_GetError();
        return false;
    }
    // TAVOLETTE_NO_VSYNC=1 presents without waiting for the display (the benchmark measures frames so).
    const bool vsync = !(std::getenv("TAVOLETTE_NO_VSYNC") && std::string(std::getenv("TAVOLETTE_NO_VSYNC")) == "1");
    w.sdl = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!w.sdl) w.sdl = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    if (!w.sdl) {
        error = SDL_GetError();
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(w.sdl, &info) == 0) w.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(w.window), &mode) == 0) w.refresh = mode.refresh_rate;
    return true;
}

void closeWindow(Window& w) {
    if (w.sdl) {
        // The renderer takes its textures with it: the cached images forget their GPU copies first.
        Engine::get().textures().dropGpuCopies();
        Renderer::forgetRenderer(w.sdl);
        SDL_DestroyRenderer(w.sdl);
    }
    if (w.window) SDL_DestroyWindow(w.window);
    if (w.canvas) SDL_FreeSurface(w.canvas);
    w = {};
}

}  // namespace eng::host
