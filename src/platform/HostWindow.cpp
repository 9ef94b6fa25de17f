// The game window: its default size, the surface attributes the app asks for, the renderer, where the 3:4
// design area lands in a window of any shape, and how window coordinates map into design space.
#include <algorithm>
#include <cmath>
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

SDL_Rect fitDesignView(int outW, int outH, float designW, float designH, bool stretch) {
    outW = std::max(1, outW);
    outH = std::max(1, outH);
    if (stretch || !(designW > 0) || !(designH > 0)) return {0, 0, outW, outH};
    // The wider of the two shapes decides which side gets the bands; the picture keeps at least one pixel.
    if (static_cast<double>(outW) * designH > static_cast<double>(outH) * designW) {
        const int w = std::max(1, static_cast<int>(std::lround(outH * static_cast<double>(designW) / designH)));
        return {(outW - w) / 2, 0, w, outH};
    }
    const int h = std::max(1, static_cast<int>(std::lround(outW * static_cast<double>(designH) / designW)));
    return {0, (outH - h) / 2, outW, h};
}

void Window::fitView(Renderer& r) {
    if (!sdl) return;
    int pw = 0, ph = 0;
    if (SDL_GetRendererOutputSize(sdl, &pw, &ph) != 0) return;
    const Size d = Engine::get().getDesignResolution();
    view = fitDesignView(pw, ph, d.width, d.height, stretch);
    SDL_RenderSetViewport(sdl, &view);
    r.setOutputSize(view.w, view.h);
}

Vec2 Window::pixelToDesign(float px, float py, bool* inside) const {
    const Size d = Engine::get().getDesignResolution();
    const float fx = (px - static_cast<float>(view.x)) / static_cast<float>(std::max(1, view.w));
    const float fy = (py - static_cast<float>(view.y)) / static_cast<float>(std::max(1, view.h));
    if (inside) *inside = fx >= 0 && fx <= 1 && fy >= 0 && fy <= 1;
    return {std::clamp(fx, 0.0f, 1.0f) * d.width, d.height - std::clamp(fy, 0.0f, 1.0f) * d.height};
}

Vec2 Window::toDesign(float wx, float wy, bool* inside) const {
    // Window points become output pixels (more of them on a high-density screen), then design units.
    int ww = 0, wh = 0, pw = 0, ph = 0;
    if (window) SDL_GetWindowSize(window, &ww, &wh);
    if (!sdl || SDL_GetRendererOutputSize(sdl, &pw, &ph) != 0 || ww <= 0 || wh <= 0) {
        ww = pw = view.x * 2 + view.w;
        wh = ph = view.y * 2 + view.h;
    }
    return pixelToDesign(wx * static_cast<float>(pw) / static_cast<float>(std::max(1, ww)),
                         wy * static_cast<float>(ph) / static_cast<float>(std::max(1, wh)), inside);
}

Vec2 Window::normalizedToDesign(float nx, float ny, bool* inside) const {
    int pw = view.x * 2 + view.w, ph = view.y * 2 + view.h;
    if (sdl) SDL_GetRendererOutputSize(sdl, &pw, &ph);
    return pixelToDesign(nx * static_cast<float>(pw), ny * static_cast<float>(ph), inside);
}

bool openWindow(Window& w, Application& app, const HostConfig& config, std::string& error) {
    setSurfaceAttributes(app.surfaceAttributes());
    int width = kDesignWidth, height = kDesignHeight;
    defaultWindowSize(width, height);
    w.stretch = config.stretch;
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
