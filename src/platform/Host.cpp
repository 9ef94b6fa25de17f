// The host: opens the window (or, headless, a software picture of the design size), delivers input, runs the
// frame loop and plays the automation script.
#include "Host.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "Audio.h"
#include "Engine.h"
#include "Renderer.h"
#include "Trace.h"

namespace eng {

namespace {

constexpr int kDesignW = 768, kDesignH = 1024;

double seconds(Uint64 ticks) { return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency()); }

// Update and draw time of frames, printed at exit when TAVOLETTE_FRAME_STATS is set (to 2: every slow frame too).
struct FrameStats {
    long frames = 0;
    double total = 0, worst = 0;
    bool verbose = std::getenv("TAVOLETTE_FRAME_STATS") && std::string(std::getenv("TAVOLETTE_FRAME_STATS")) == "2";
    void add(double s, double update) {
        if (verbose && s > 0.008)
            std::fprintf(stderr, "slow frame %ld at t=%.2f: %.2f ms (update %.2f ms)\n", frames,
                         Engine::get().getTime(), s * 1000.0, update * 1000.0);
        ++frames;
        total += s;
        worst = std::max(worst, s);
    }
    double worstBusy = 0;  // update, draw and decoding ahead
    void addBusy(double s) { worstBusy = std::max(worstBusy, s); }
    void print() const {
        if (!std::getenv("TAVOLETTE_FRAME_STATS") || frames == 0) return;
        std::fprintf(stderr, "frames: %ld, update+draw mean %.2f ms, worst %.2f ms; with decoding ahead worst %.2f ms\n",
                     frames, total / frames * 1000.0, worst * 1000.0, std::max(worst, worstBusy) * 1000.0);
    }
};

void drawFrame(Renderer& r) {
    auto& engine = Engine::get();
    const Size design = engine.getDesignResolution();
    r.setDesignSize(design.width, design.height);
    r.clear({0, 0, 0, 255});
    engine.draw(r);
}

// Draws the current frame afresh and writes it as a PNG.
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

// Decoding a picture takes up to 20 ms and a new scene asks for dozens at once. A windowed run therefore
// decodes the pack's pictures ahead on a worker thread; the frame loop hands them to the texture cache (and
// makes their GPU copies) and decodes the short sounds, in the time left over in each frame. The caches keep
// whatever was used anyway, so this only reaches that size sooner. Headless runs skip it.
class Prefetch {
public:
    ~Prefetch() { stop(); }

    void start(const std::string& dir) {
        std::error_code ec;
        for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
             it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            const std::string name = it->path().filename().string(), ext = it->path().extension().string();
            if (ext == ".png") images_.push_back(name);
            // Long files are music, streamed rather than decoded whole.
            else if ((ext == ".mp3" || ext == ".wav" || ext == ".ogg") && it->file_size(ec) < 512 * 1024)
                sounds_.push_back(name);
        }
        std::sort(images_.begin(), images_.end());
        std::sort(sounds_.begin(), sounds_.end());
        if (images_.empty()) return;
        IMG_Init(IMG_INIT_PNG);  // once, here, rather than lazily on two threads at once
        dir_ = dir;
        worker_ = std::thread([this] { decodeAll(); });
    }

    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (worker_.joinable()) worker_.join();
        for (auto& [file, surface] : ready_) SDL_FreeSurface(surface);
        ready_.clear();
    }

    bool done() const { return imagesDone_ && nextSound_ >= sounds_.size(); }

    // Does one piece of work; returns false when there was none to do right now.
    bool step(Renderer& r) {
        auto& engine = Engine::get();
        std::pair<std::string, SDL_Surface*> item{std::string(), nullptr};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!ready_.empty()) {
                item = std::move(ready_.front());
                ready_.pop_front();
            } else if (finished_ || images_.empty()) {
                imagesDone_ = true;
            }
        }
        if (item.second) {
            wake_.notify_all();
            engine.textures().adopt(item.first, item.second);
            if (auto tex = engine.textures().get(item.first)) r.prepare(tex.get());
            return true;
        }
        if (nextSound_ < sounds_.size()) {
            engine.audio().preloadEffect(sounds_[nextSound_++]);
            return true;
        }
        return false;
    }

private:
    static constexpr size_t kBudget = size_t(384) << 20;  // bytes of decoded pictures at most

    void decodeAll() {
        size_t decoded = 0;
        for (const auto& name : images_) {
            {
                // A few pictures ahead at most: the frame loop takes them as it has time.
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || ready_.size() < 4; });
                if (stopping_) break;
            }
            SDL_Surface* rgba = nullptr;
            if (SDL_Surface* loaded = IMG_Load((dir_ + "/" + name).c_str())) {
                rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
                SDL_FreeSurface(loaded);
            }
            if (!rgba) continue;  // the game's own load reports it
            decoded += static_cast<size_t>(rgba->pitch) * static_cast<size_t>(rgba->h);
            std::lock_guard<std::mutex> lock(mutex_);
            ready_.emplace_back(name, rgba);
            if (decoded > kBudget) break;  // a very large pack: the rest loads as the game asks for it
        }
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }

    std::string dir_;
    std::vector<std::string> images_, sounds_;
    size_t nextSound_ = 0;
    bool imagesDone_ = false;
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<std::string, SDL_Surface*>> ready_;
    bool stopping_ = false, finished_ = false;
};

// Where the window puts its picture and how its input maps into design space.
struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    SDL_Surface* canvas = nullptr;  // headless: the picture the software renderer draws into
    bool vsync = false;
    int refresh = 0;

    Vec2 toDesign(float wx, float wy) const {
        int w = kDesignW, h = kDesignH;
        if (window) SDL_GetWindowSize(window, &w, &h);
        const Size d = Engine::get().getDesignResolution();
        return {wx * d.width / std::max(1, w), d.height - wy * d.height / std::max(1, h)};
    }
    Vec2 normalizedToDesign(float nx, float ny) const {
        const Size d = Engine::get().getDesignResolution();
        return {nx * d.width, d.height - ny * d.height};
    }
};

// The default window: 90% of the usable display height at 3:4, narrower if the display is.
void defaultWindowSize(int& w, int& h) {
    SDL_Rect usable{0, 0, kDesignW, kDesignH};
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

// Input and lifecycle events from SDL, turned into the engine's.
class EventPump {
public:
    EventPump(Application& app, Window& w) : app_(app), w_(w) {}
    bool quitRequested = false;

    void background() {
        if (inBackground_) return;
        inBackground_ = true;
        app_.onBackground();
    }
    void foreground() {
        if (!inBackground_) return;
        inBackground_ = false;
        app_.onForeground();
    }

    void poll(Renderer& r) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e, r);
    }

private:
    Application& app_;
    Window& w_;
    bool inBackground_ = false;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;  // SDL finger -> small id 1, 2, ...

    void queue(InputEvent::Kind kind, int id, Vec2 p) {
        // Input while the app is away would all arrive at once on its return: it is dropped instead.
        if (inBackground_ || !Engine::get().isLoopRunning()) return;
        Engine::get().queueInput({kind, id, p});
    }

    int fingerId(SDL_FingerID f, bool create) {
        auto it = fingers_.find(f);
        if (it != fingers_.end()) return it->second;
        if (!create) return -1;
        int id = 1;
        for (bool taken = true; taken; ++id) {
            taken = false;
            for (auto& [k, v] : fingers_)
                if (v == id) taken = true;
            if (!taken) break;
        }
        fingers_[f] = id;
        return id;
    }

    void handle(const SDL_Event& e, Renderer& r) {
        switch (e.type) {
            case SDL_QUIT: quitRequested = true; break;
            case SDL_APP_WILLENTERBACKGROUND: background(); break;
            case SDL_APP_DIDENTERFOREGROUND: foreground(); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED: background(); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN: foreground(); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: {
                        int pw = 0, ph = 0;
                        if (w_.sdl && SDL_GetRendererOutputSize(w_.sdl, &pw, &ph) == 0) r.setOutputSize(pw, ph);
                        break;
                    }
                    default: break;
                }
                break;
            // The mouse is finger 0; SDL's mouse events made up from touches are ignored (the fingers come too).
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                mouseDown_ = true;
                queue(InputEvent::TouchDown, 0, w_.toDesign(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
                queue(InputEvent::TouchMove, 0, w_.toDesign(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
                mouseDown_ = false;
                queue(InputEvent::TouchUp, 0, w_.toDesign(e.button.x, e.button.y));
                break;
            case SDL_FINGERDOWN:
                queue(InputEvent::TouchDown, fingerId(e.tfinger.fingerId, true),
                      w_.normalizedToDesign(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION: {
                const int id = fingerId(e.tfinger.fingerId, false);
                if (id > 0) queue(InputEvent::TouchMove, id, w_.normalizedToDesign(e.tfinger.x, e.tfinger.y));
                break;
            }
            case SDL_FINGERUP: {
                const int id = fingerId(e.tfinger.fingerId, false);
                if (id <= 0) break;
                fingers_.erase(e.tfinger.fingerId);
                queue(InputEvent::TouchUp, id, w_.normalizedToDesign(e.tfinger.x, e.tfinger.y));
                break;
            }
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                    queue(InputEvent::KeyDown, KEY_BACK, {});
                else if (e.key.keysym.sym == SDLK_F11 && w_.window) {
                    const bool full = SDL_GetWindowFlags(w_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                    SDL_SetWindowFullscreen(w_.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                }
                break;
            case SDL_KEYUP:
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                    queue(InputEvent::KeyUp, KEY_BACK, {});
                break;
            default: break;
        }
    }
};

bool openHeadless(Window& w, std::string& error) {
    w.canvas = SDL_CreateRGBSurfaceWithFormat(0, kDesignW, kDesignH, 32, SDL_PIXELFORMAT_ARGB8888);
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

bool openWindow(Window& w, Application& app, const HostConfig& config, std::string& error) {
    setSurfaceAttributes(app.surfaceAttributes());
    int width = kDesignW, height = kDesignH;
    defaultWindowSize(width, height);
    w.window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE);
    if (!w.window) {
        error = SDL_GetError();
        return false;
    }
    w.sdl = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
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
    // On every way out: the trace is closed and the driver hints go back to what the environment says.
    struct Leave {
        bool headless, traced;
        ~Leave() {
            if (headless) {
                SDL_ResetHint(SDL_HINT_VIDEODRIVER);
                SDL_ResetHint(SDL_HINT_AUDIODRIVER);
            }
            if (traced) Engine::get().trace().close();
        }
    } leave{headless, !config.trace.empty()};
    if (!config.assetsDir.empty()) engine.setAssetsDir(config.assetsDir);

    if (headless) {
        // No window and no sound device: the offscreen video driver (else the dummy one) only serves
        // events and the clipboard; the picture is a software renderer's surface.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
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
    int pw = kDesignW, ph = kDesignH;
    if (SDL_GetRendererOutputSize(w.sdl, &pw, &ph) != 0) pw = kDesignW, ph = kDesignH;
    Renderer renderer(w.sdl, pw, ph);
    engine.setRenderer(&renderer);
    setBrowserAllowed(!headless);
    engine.audio().open();  // no device: the game stays silent and goes on

    EventPump events(app, w);
    int exitCode = 0;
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
        }
    } else {
        // Paced to the frame interval: by vsync when the display runs at that rate, else by sleeping.
        Prefetch prefetch;
        if (!std::getenv("TAVOLETTE_NO_PREFETCH")) prefetch.start(engine.assetsDir());
        Uint64 next = SDL_GetPerformanceCounter();
        const Uint64 freq = SDL_GetPerformanceFrequency();
        while (!events.quitRequested && !engine.hasEnded()) {
            events.poll(renderer);
            if (script && !script->finished()) script->beforeFrame();
            if (engine.hasEnded()) break;
            const double interval = engine.getFrameInterval() > 0 ? engine.getFrameInterval() : 1.0 / 60.0;
            const bool byVsync = w.vsync && std::abs(w.refresh - 1.0 / interval) < 2;
            if (engine.isLoopRunning()) {
                const Uint64 t0 = SDL_GetPerformanceCounter();
                engine.tick();
                const Uint64 t1 = SDL_GetPerformanceCounter();
                drawFrame(renderer);
                stats.add(seconds(SDL_GetPerformanceCounter() - t0), seconds(t1 - t0));
                // Spare time goes to decoding ahead; a file is started only while most of the frame is left.
                while (!prefetch.done() && seconds(SDL_GetPerformanceCounter() - t0) < interval * 0.25 &&
                       prefetch.step(renderer)) {
                }
                stats.addBusy(seconds(SDL_GetPerformanceCounter() - t0));
                SDL_RenderPresent(w.sdl);
            }
            const Uint64 step = static_cast<Uint64>(interval * static_cast<double>(freq));
            next += step;
            const Uint64 now = SDL_GetPerformanceCounter();
            if (!byVsync || !engine.isLoopRunning()) {
                if (now < next) SDL_Delay(static_cast<Uint32>((next - now) * 1000 / freq));
            }
            // Behind (a slow frame, or vsync doing the pacing): start counting afresh instead of hurrying.
            if (SDL_GetPerformanceCounter() > next + step) next = SDL_GetPerformanceCounter();
        }
    }
    stats.print();
    if (script && !script->errors().empty()) exitCode = 3;

    engine.audio().close();
    engine.setRenderer(nullptr);
    setBrowserAllowed(false);
    closeWindow(w);
    SDL_QuitSubSystem(subsystems);
    return exitCode;
}

}  // namespace eng
