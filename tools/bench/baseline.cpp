// The benchmark's baseline: an SDL program that opens a window and only clears and presents, measured the way
// the game measures its frames (TAVOLETTE_FRAME_STATS), so the two can be set side by side.
//   tavolette_bench_baseline WIDTH HEIGHT FRAMES [RENDERER]
// WIDTH x HEIGHT is the window's size in screen units (the game's default window on that display when 0 0);
// RENDERER an SDL render driver name ("opengl", "software"...), by default SDL's choice. No vsync.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

double wallClock() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double seconds(Uint64 ticks) { return double(ticks) / double(SDL_GetPerformanceFrequency()); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s WIDTH HEIGHT FRAMES [RENDERER]\n", argv[0]);
        return 2;
    }
    int w = std::atoi(argv[1]), h = std::atoi(argv[2]);
    const long frames = std::max(1L, std::atol(argv[3]));
    if (argc > 4) SDL_SetHint(SDL_HINT_RENDER_DRIVER, argv[4]);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "no display: %s\n", SDL_GetError());
        return 1;
    }
    if (w <= 0 || h <= 0) {  // as the game: 90% of the usable height at 3:4
        SDL_Rect usable{0, 0, 768, 1024};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 1024, 1024};
        h = int(usable.h * 0.9);
        w = h * 3 / 4;
    }
    SDL_Window* window = SDL_CreateWindow("baseline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE);
    SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!r && window) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        std::fprintf(stderr, "cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    double total = 0, worst = 0, first = 0;
    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 next = SDL_GetPerformanceCounter();
    for (long i = 0; i < frames; ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        const Uint64 t0 = SDL_GetPerformanceCounter();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        const double f = seconds(SDL_GetPerformanceCounter() - t0);
        if (i == 0) first = wallClock();
        total += f;
        worst = std::max(worst, f);
        // Paced to 60 frames a second, as the game is.
        next += freq / 60;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now < next) SDL_Delay(Uint32((next - now) * 1000 / freq));
        if (SDL_GetPerformanceCounter() > next + freq / 60) next = SDL_GetPerformanceCounter();
    }
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(r, &pw, &ph);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    std::fprintf(stderr,
                 "frames: %ld, update+draw+present mean %.3f ms, worst %.3f ms; output %dx%d, renderer %s; first "
                 "frame shown at %.6f\n",
                 frames, total / double(frames) * 1000.0, worst * 1000.0, pw, ph, info.name ? info.name : "none",
                 first);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
