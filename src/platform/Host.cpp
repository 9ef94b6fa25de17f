// The host's run loops: start-up of SDL and the picture (a window, or headless a software picture of the
// design size), then the headless loop (exact frame steps, as fast as the machine allows) or the windowed one
// (paced to the frame interval, with decoding ahead in the spare time). The parts are in HostParts.h.
#include "Host.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <string>

#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "Audio.h"
#include "Engine.h"
#include "FrameMarks.h"
#include "FrameSteps.h"
#include "HostParts.h"
#include "RenderTarget.h"
#include "Renderer.h"
#include "Services.h"
#include "Trace.h"

namespace eng {

using namespace host;

namespace {

double seconds(Uint64 ticks) { return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency()); }

double wallClock() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Frame times, printed at exit when TAVOLETTE_FRAME_STATS is set (to 2: every slow or marked frame too). A frame
// is its update, its draw and its present (which on a GPU is where the drawing is really done), without the
// decoding ahead done in its spare time; headless frames are updates only. The frames a scene marked (markFrame: an
// eating stage's bites) are counted on their own too, by scene and mark.
struct FrameStats {
    struct Part {
        long frames = 0;
        double total = 0, worst = 0;
        void add(double frame) {
            ++frames;
            total += frame;
            worst = std::max(worst, frame);
        }
    };
    // By the running scene (the incoming one while a fade plays, so a scene change counts to the scene it
    // brings), from the second frame on.
    std::map<std::string, Part> scenes;
    std::map<std::pair<std::string, std::string>, Part> marked;  // by scene and mark
    long frames = 0;
    double total = 0, worst = 0, presentTotal = 0, worstPresent = 0;
    double worstBusy = 0;  // with decoding ahead
    double firstPresent = 0;  // wall-clock time (seconds since 1970) when the first frame was shown
    bool enabled = std::getenv("TAVOLETTE_FRAME_STATS") != nullptr;  // printed at exit
    bool verbose = enabled && std::string(std::getenv("TAVOLETTE_FRAME_STATS")) == "2";
    void add(double frame, double update, double present = 0) {
        const char* mark = takeFrameMark();
        if (verbose && (frame > 0.008 || mark))
            std::fprintf(stderr, "slow frame %ld at t=%.2f: %.2f ms (update %.2f ms, present %.2f ms)%s%s\n", frames,
                         Engine::get().getTime(), frame * 1000.0, update * 1000.0, present * 1000.0,
                         mark ? ", marked " : "", mark ? mark : "");
        // The first frame is the start-up (measured on its own as the time to the first frame shown).
        if (const Scene* s = enabled && frames > 0 ? Engine::get().getRunningScene() : nullptr) {
            scenes[s->sceneName()].add(frame);
            if (mark) marked[{s->sceneName(), mark}].add(frame);
        }
        ++frames;
        total += frame;
        worst = std::max(worst, frame);
        presentTotal += present;
        worstPresent = std::max(worstPresent, present);
    }
    void addBusy(double s) { worstBusy = std::max(worstBusy, s); }
    void print(const Window& w) const {
        if (!enabled || frames == 0) return;
        int pw = 0, ph = 0;
        SDL_RendererInfo info{};
        if (w.sdl) {
            SDL_GetRendererOutputSize(w.sdl, &pw, &ph);
            SDL_GetRendererInfo(w.sdl, &info);
        }
        std::fprintf(stderr,
                     "frames: %ld, update+draw+present mean %.3f ms, worst %.3f ms; present mean %.3f ms, worst "
                     "%.3f ms; with decoding ahead worst %.3f ms; output %dx%d, renderer %s%s; first frame shown at "
                     "%.6f\n",
                     frames, total / frames * 1000.0, worst * 1000.0, presentTotal / frames * 1000.0,
                     worstPresent * 1000.0, std::max(worst, worstBusy) * 1000.0, pw, ph,
                     info.name ? info.name : "none", w.vsync ? ", vsync" : "", firstPresent);
        for (const auto& [name, part] : scenes)
            std::fprintf(stderr, "scene %s: frames %ld, mean %.3f ms, worst %.3f ms, total %.3f ms\n", name.c_str(),
                         part.frames, part.total / part.frames * 1000.0, part.worst * 1000.0, part.total * 1000.0);
        for (const auto& [key, part] : marked)
            std::fprintf(stderr, "scene %s, %s frames: %ld, mean %.3f ms, worst %.3f ms\n", key.first.c_str(),
                         key.second.c_str(), part.frames, part.total / part.frames * 1000.0, part.worst * 1000.0);
    }
};

// The pictures a scene change lets go are large blocks freed on two threads (the decoder's and this one);
// the C library keeps such memory for reuse unless asked to return it.
void giveBackFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// Pictures, their GPU copies on a software GL and the eating stage's re-uploads are blocks of a few megabytes,
// made and freed all the time. The C library would soon keep such blocks in its heap for reuse (it raises its
// threshold for giving memory straight back after the first ones are freed), where they pile up between scene
// changes; a fixed threshold hands each one back to the system when it is freed.
//
// The C library also gives each thread that allocates a heap of its own (the decoder's threads, the GL's), which
// stays after the thread is done with it; the threads make few small blocks (a picture's pixels are one large
// block, handed straight back), so they share the main heap.
void handLargeBlocksBack() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_ARENA_MAX, 1);
#endif
}

// On a machine without a sound card SDL's ALSA driver, tried when no sound server answers, finds nothing to
// open and has the ALSA library print its errors (eight lines at every start) before the game goes on
// silently; its sndio driver reaches ALSA too and prints more. Where there is no card (no /dev/snd) and ALSA is not set up to reach anything else (no
// asound.conf or ~/.asoundrc), the window asks SDL for its other drivers only, unless the player names one
// (SDL_AUDIODRIVER). Returns whether the hint was set.
bool skipAlsaWithoutSoundCard() {
    if (std::getenv("SDL_AUDIODRIVER") || SDL_GetHint(SDL_HINT_AUDIODRIVER)) return false;
    const auto exists = [](const std::string& path) { return !path.empty() && access(path.c_str(), F_OK) == 0; };
    const char* home = std::getenv("HOME");
    if (exists("/dev/snd") || exists("/etc/asound.conf") || (home && exists(std::string(home) + "/.asoundrc")))
        return false;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const std::string name = SDL_GetAudioDriver(i);
        // The dummy and disk drivers are never picked unless named; naming them here would pick them.
        if (name == "alsa" || name == "sndio" || name == "dummy" || name == "disk") continue;
        drivers += (drivers.empty() ? "" : ",") + name;
    }
    SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.empty() ? "none" : drivers.c_str());
    return true;
}

}  // namespace

int runHost(Application& app, const HostConfig& config) {
    auto& engine = Engine::get();
    const bool headless = config.headless;

    std::optional<ScriptRunner> script;
    if (!config.script.empty()) {
        script.emplace();
        std::string error;
        if (!script->load(config.script, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
    }
    if (!config.trace.empty() && !engine.trace().open(config.trace)) {
        std::fprintf(stderr, "cannot write the trace file %s\n", config.trace.c_str());
        return 2;
    }
    InputRecorder recorder;
    if (!config.record.empty()) {
        std::string error;
        if (!recorder.open(config.record, config.replayOptions, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            if (!config.trace.empty()) engine.trace().close();
            return 2;
        }
    }
    // On every way out: the trace is closed and the driver hints go back to what the environment says.
    struct Leave {
        bool headless, traced, audioHint = false;
        ~Leave() {
            if (headless) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
            if (headless || audioHint) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
            if (traced) Engine::get().trace().close();
        }
    } leave{headless, !config.trace.empty()};
    if (!config.assetsDir.empty()) engine.setAssetsDir(config.assetsDir);

    if (headless) {
        // No window and no sound device: the offscreen video driver (else the dummy one) only serves
        // events and the clipboard; the picture is a software renderer's surface.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    } else {
        leave.audioHint = skipAlsaWithoutSoundCard();
    }
    Uint32 subsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;
    if (SDL_InitSubSystem(subsystems) != 0) {
        if (headless) {
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
            if (SDL_InitSubSystem(subsystems) != 0) {
                subsystems = SDL_INIT_EVENTS | SDL_INIT_TIMER;
                SDL_InitSubSystem(subsystems);
            }
        } else {
            std::fprintf(stderr,
                         "No display found (%s): %s needs a screen to open its window.\n"
                         "To run without a window, add --headless (with --script FILE to play a script).\n",
                         SDL_GetError(), config.title.c_str());
            return 1;
        }
    }
    // SDL falls back to its offscreen driver when there is no screen; that counts as a display only when
    // asked for by name (SDL_VIDEODRIVER=offscreen, as the tests do).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool standIn = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    const bool askedFor = standIn && asked && SDL_strcasestr(asked, driver) != nullptr;
    if (!headless && (SDL_GetNumVideoDisplays() < 1 || (standIn && !askedFor))) {
        std::fprintf(stderr, "No display found: %s needs a screen to open its window.\n"
                             "To run without a window, add --headless (with --script FILE to play a script).\n",
                     config.title.c_str());
        SDL_QuitSubSystem(subsystems);
        return 1;
    }
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");

    if (!headless) handLargeBlocksBack();
    // Windowed, the pictures a scene asks for are decoded on a worker thread from the start, so that those the
    // first scene asks for while it is made are decoded while the rest of it is; and the pictures the app says
    // its first scene draws are asked for before the window opens, so that they are decoded while SDL makes the
    // window and its GL context (the longest wait of the start-up): the first frame then only uploads them.
    std::optional<Prefetch> prefetch;
    if (!headless) {
        prefetch.emplace();
        if (!std::getenv("TAVOLETTE_NO_PREFETCH")) {
            prefetch->start(engine.assetsDir());
            for (const std::string& file : app.firstPictures()) prefetch->ask(file);
        }
    }
    Window w;
    std::string error;
    if (!(headless ? openHeadless(w, error) : openWindow(w, app, config, error))) {
        if (headless) std::fprintf(stderr, "cannot make the headless picture: %s\n", error.c_str());
        else
            std::fprintf(stderr, "No display found (cannot open a window: %s).\n"
                                 "To run without a window, add --headless (with --script FILE to play a script).\n",
                         error.c_str());
        closeWindow(w);
        SDL_QuitSubSystem(subsystems);
        return 1;
    }
    int pw = kDesignWidth, ph = kDesignHeight;
    if (SDL_GetRendererOutputSize(w.sdl, &pw, &ph) != 0) pw = kDesignWidth, ph = kDesignHeight;
    Renderer renderer(w.sdl, pw, ph);
    if (!headless) w.fitView(renderer);
    renderer.setReleasesPixels(!headless);  // the window's copies hold the pictures; the pixels are let go
    renderer.setFiltersTurned(true);
    engine.setRenderer(&renderer);
    setBrowserAllowed(!headless);
    // Headless runs stay silent, decoding no sound: the trace is the same either way. Windowed, the sound
    // device opens once the first frame is shown (opening it can take a tenth of a second, which the first
    // picture need not wait for), and the sound library is loaded then too (MixerLibrary.cpp); without a device
    // the game stays silent and goes on.

    EventPump events(app, w);
    int exitCode = 0;
    if (recorder.isOpen()) {
        events.recorder = &recorder;
        if (script)
            script->input = [&](const InputEvent& e) {
                recorder.input(e);
                engine.queueInput(e);
            };
    }
    if (script) {
        script->background = [&] { events.background(); };
        script->foreground = [&] { events.foreground(); };
        script->screenshot = [&](const std::string& file) {
            std::string why;
            if (!saveScreenshot(renderer, file, why)) script->reportError("cannot write " + file + ": " + why);
        };
    }

    app.onLaunch();

    FrameStats stats;
    if (headless) {
        // As fast as the machine allows, in exact frame steps; drawn only for screenshots.
        while (script && !events.quitRequested && !engine.hasEnded()) {
            events.poll(renderer);
            if (!script->beforeFrame()) break;
            const Uint64 t0 = SDL_GetPerformanceCounter();
            engine.tick();
            const double update = seconds(SDL_GetPerformanceCounter() - t0);
            stats.add(update, update);
            recorder.endFrame();
        }
        // A run that ends with its script (or has none) ends the app as "quit" does, so the trace says so.
        if (!engine.hasEnded()) engine.end();
    } else {
        // Paced to the frame interval: by vsync when the display runs at that rate, else by sleeping; game time
        // keeps to the clock either way (below).
        // TAVOLETTE_DRAW_AT_DESIGN_SIZE=1 draws each frame at the design size into a texture that SDL scales to
        // the window. The benchmark measures it against drawing at the window's own size, which is what the
        // game does: on the renderers measured that is as cheap or cheaper, and sharper.
        SDL_Texture* designCanvas = nullptr;
        if (const char* v = std::getenv("TAVOLETTE_DRAW_AT_DESIGN_SIZE"); v && std::string(v) == "1")
            designCanvas = SDL_CreateTexture(w.sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kDesignWidth,
                                             kDesignHeight);
        Uint64 next = SDL_GetPerformanceCounter();
        const Uint64 freq = SDL_GetPerformanceFrequency();
        // Game time keeps to the clock: each shown frame runs as many frame steps as the time since the last
        // one asks for (the script, if any, plays one command frame a step, so it stays exact in game time).
        FrameSteps clockSteps;
        Uint64 lastFrame = next;
        while (!events.quitRequested && !engine.hasEnded()) {
            events.poll(renderer);
            const double interval = engine.getFrameInterval() > 0 ? engine.getFrameInterval() : 1.0 / 60.0;
            const bool byVsync = w.vsync && std::abs(w.refresh - 1.0 / interval) < 2;
            const Uint64 frameStart = SDL_GetPerformanceCounter();
            int steps = 1;  // with the loop stopped, one script frame a host frame
            if (engine.isLoopRunning()) steps = clockSteps.take(seconds(frameStart - lastFrame), interval);
            else clockSteps.reset();
            lastFrame = frameStart;
            bool ticked = false;
            Uint64 t0 = 0;
            // A recording counts the same frames as a script: one for each frame step, and one for a host frame
            // while the loop is stopped; input that comes in a host frame with no step belongs to the next one.
            for (int i = 0; i < steps && !engine.hasEnded(); ++i) {
                if (script && !script->finished()) script->beforeFrame();
                if (engine.hasEnded()) break;
                if (!engine.isLoopRunning()) {
                    recorder.endFrame();
                    break;
                }
                if (!ticked) t0 = SDL_GetPerformanceCounter();
                engine.tick();
                ticked = true;
                recorder.endFrame();
            }
            if (engine.hasEnded()) break;
            if (ticked) {
                if (stats.frames == 0) prefetch->takeAskedNow(renderer);
                const Uint64 t1 = SDL_GetPerformanceCounter();
                if (designCanvas) {
                    renderer.setTarget(designCanvas, kDesignWidth, kDesignHeight);
                    drawFrame(renderer);
                    renderer.setTarget(nullptr, 0, 0);
                    SDL_RenderCopy(w.sdl, designCanvas, nullptr, nullptr);
                } else {
                    drawFrame(renderer);
                }
                const Uint64 t2 = SDL_GetPerformanceCounter();
                // Spare time goes to decoding ahead; a file is started only while most of the frame is left.
                while (!prefetch->done() && seconds(SDL_GetPerformanceCounter() - t0) < interval * 0.25 &&
                       prefetch->step(renderer)) {
                }
                // Then one of the sounds asked for ahead, if the frame still has the time.
                if (seconds(SDL_GetPerformanceCounter() - t0) < interval * 0.25) engine.audio().decodeAheadStep();
                const Uint64 t3 = SDL_GetPerformanceCounter();
                SDL_RenderPresent(w.sdl);
                const Uint64 t4 = SDL_GetPerformanceCounter();
                stats.add(seconds(t2 - t0) + seconds(t4 - t3), seconds(t1 - t0), seconds(t4 - t3));
                if (stats.frames == 1) {
                    stats.firstPresent = wallClock();
                    engine.audio().open();
                }
                // Through a scene change's fade, what the leaving scene no longer shows lets go of its memory.
                // The sounds it decoded go when it starts to leave (it plays none from then on), but for those
                // still sounding.
                const bool dropped = prefetch->followFade(renderer);
                if (prefetch->fadeJustBegan()) engine.audio().releaseUnusedEffects(true);
                if (dropped || prefetch->fadeJustBegan()) giveBackFreedMemory();
                // A render target's first drawing of a kind is readied on the GPU out of the frames that need it.
                RenderTarget::warmUpOne();
                // After a scene change, out of the frame: the pictures only the old scene showed, and the sounds
                // no longer playing, are let go.
                if (engine.takeSceneGone()) {
                    engine.textures().releaseUnused();
                    engine.audio().releaseUnusedEffects();
                    giveBackFreedMemory();
                }
                stats.addBusy(seconds(SDL_GetPerformanceCounter() - t0));
            }
            const Uint64 step = static_cast<Uint64>(interval * static_cast<double>(freq));
            next += step;
            const Uint64 now = SDL_GetPerformanceCounter();
            // A frame without a step presents nothing, so vsync does not hold it: it waits like an unpaced one.
            if (!byVsync || !engine.isLoopRunning() || !ticked) {
                if (now < next) SDL_Delay(static_cast<Uint32>((next - now) * 1000 / freq));
            }
            // Behind (a slow frame, or vsync doing the pacing): start counting afresh instead of hurrying.
            if (SDL_GetPerformanceCounter() > next + step) next = SDL_GetPerformanceCounter();
        }
        // A closed window ends the app as "quit" does, so the trace says so (and a recording replays to it).
        if (!engine.hasEnded()) engine.end();
        if (designCanvas) SDL_DestroyTexture(designCanvas);
        prefetch.reset();
    }
    stats.print(w);
    if (script && !script->errors().empty()) exitCode = 3;
    if (!recorder.close()) {
        std::fprintf(stderr, "cannot write the recording %s to the end\n", config.record.c_str());
        exitCode = 2;
    }
    if (!config.trace.empty()) {
        engine.trace().close();
        if (engine.trace().writeFailed()) exitCode = 2;  // said on stderr when it happened
    }

    engine.audio().close();
    engine.setRenderer(nullptr);
    setBrowserAllowed(false);
    closeWindow(w);
    SDL_QuitSubSystem(subsystems);
    return exitCode;
}

}  // namespace eng
