// The host in a web browser: the page's canvas is the window, and the browser calls one frame at a time
// (from its animation frames) instead of a loop that never returns. The page sets a few things on its
// `Module` object before the game starts:
//   tavoletteSpeed       engine frames per browser frame while a script plays (automation; otherwise game
//                        time keeps to the clock)
//   tavolettePauseShots  a script's "screenshot" waits until the page calls _tavolette_resume()
//   tavoletteRealTouches a script's touches are handed to tavoletteTouch(kind, finger, x, y) (design space) for
//                        the page to make for real; the game waits until it calls _tavolette_resume()
// and is told what happens through optional call-backs on the same object:
//   tavoletteScreenshot(file)   a script screenshot was drawn on the canvas (and written to file)
//   tavoletteScriptEnded(errors, worstDecodingFrameMs)   the script has finished; the trace file is complete
//   tavoletteFirstFrame()       the first frame is on the canvas
//   tavoletteEnded()            the game has ended (the title screen's back key)
// and fetches the pack's later files through Module.tavoletteFiles (Fetch.cpp; files it has unpacked are taken
// with take() to be decoded ahead).
// The page can send the back key with _tavolette_back(), cover the game (a phone held sideways: it waits as in
// the background) with _tavolette_cover(1), and read the game time with _tavolette_game_time().
#ifdef __EMSCRIPTEN__

#include <emscripten.h>
#include <emscripten/html5.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Audio.h"
#include "Engine.h"
#include "FrameSteps.h"
#include "HostParts.h"
#include "RenderTarget.h"
#include "Renderer.h"
#include "Services.h"
#include "Trace.h"

// ---- the browser's picture decoder
// A worker made from a function of ours (its source text, as a Blob URL) decodes each PNG it is sent with the
// browser's own decoder, off the main thread, unpremultiplied and without colour management so the pixels are
// the file's, as SDL_image would read them, and sends them back (moved, not copied). The page keeps it fed
// between frames: the files to decode wait in two queues (the pictures the game has asked for, then those
// decoded ahead), a few at a time are at the worker (fewer when only pictures ahead wait, so that one the game
// asks for is not kept waiting long) and the next is sent as each comes back. The state lives on
// Module.pictureDecoder: the worker, the queues, the requests at the worker (with the time each was sent), the
// finished ones in order (those asked for apart), and the one taken last.
EM_JS(int, tavolette_decoder_start, (), {
    if (typeof Worker === 'undefined' || typeof OffscreenCanvas === 'undefined' ||
        typeof createImageBitmap === 'undefined' || typeof Blob === 'undefined' || typeof URL === 'undefined')
        return 0;
    function decoder() {
        self.onmessage = function(e) {
            var id = e.data.id;
            if (typeof OffscreenCanvas === 'undefined' || typeof createImageBitmap === 'undefined') {
                self.postMessage({id : id, unsupported : true});
                return;
            }
            createImageBitmap(new Blob([e.data.bytes], {type : 'image/png'}),
                              {premultiplyAlpha : 'none', colorSpaceConversion : 'none'})
                .then(function(bitmap) {
                    var w = bitmap.width, h = bitmap.height;
                    var g = new OffscreenCanvas(w, h).getContext('2d', {willReadFrequently : true});
                    if (!g) {
                        bitmap.close();
                        self.postMessage({id : id, unsupported : true});
                        return;
                    }
                    g.drawImage(bitmap, 0, 0);
                    bitmap.close();
                    var pixels = g.getImageData(0, 0, w, h).data.buffer;
                    self.postMessage({id : id, width : w, height : h, pixels : pixels}, [pixels]);
                })
                .catch(function() { self.postMessage({id : id, width : 0, height : 0}); });
        };
    }
    var d = {worker : null, url : null, asked : [], ahead : [], pending : new Map(), done : [], doneAsked : [],
             current : null, failed : false};
    d.finished = function(m, asked) { (asked ? d.doneAsked : d.done).push(m); };
    d.fail = function() {
        if (d.failed) return;
        d.failed = true;
        try {
            d.worker.terminate();
        } catch (e) {
        }
        if (d.url) URL.revokeObjectURL(d.url);
        d.url = null;
        d.pending.forEach(function(p, id) { d.finished({id : id, width : 0, height : 0}, p.asked); });
        d.pending.clear();
        d.asked.forEach(function(r) { d.finished({id : r.id, width : 0, height : 0}, true); });
        d.ahead.forEach(function(r) { d.finished({id : r.id, width : 0, height : 0}, false); });
        d.asked = [];
        d.ahead = [];
    };
    d.pump = function() {
        while (!d.failed && ((d.asked.length && d.pending.size < 4) || (d.ahead.length && d.pending.size < 2))) {
            var asked = d.asked.length > 0;
            var r = asked ? d.asked.shift() : d.ahead.shift();
            var bytes;
            try {
                bytes = FS.readFile(r.path);
            } catch (e) {
                d.finished({id : r.id, width : 0, height : 0}, asked);
                continue;
            }
            if (bytes.byteOffset !== 0 || bytes.byteLength !== bytes.buffer.byteLength) bytes = bytes.slice();
            d.pending.set(r.id, {sent : performance.now(), asked : asked});
            try {
                d.worker.postMessage({id : r.id, bytes : bytes}, [bytes.buffer]);
            } catch (e) {
                d.fail();
            }
        }
    };
    try {
        d.url = URL.createObjectURL(new Blob(['(' + decoder.toString() + ')();'], {type : 'text/javascript'}));
        d.worker = new Worker(d.url);
    } catch (e) {
        if (d.url) URL.revokeObjectURL(d.url);
        return 0;
    }
    d.worker.onmessage = function(e) {
        var m = e.data;
        if (!m || m.unsupported) {
            d.fail();
            return;
        }
        var p = d.pending.get(m.id);
        if (p) {
            d.pending.delete(m.id);
            d.finished(m, p.asked);
        }
        d.pump();
    };
    d.worker.onerror = function(e) {
        if (e && e.preventDefault) e.preventDefault();
        d.fail();
    };
    d.worker.onmessageerror = function() { d.fail(); };
    Module.pictureDecoder = d;
    return 1;
});

EM_JS(void, tavolette_decoder_stop, (), {
    var d = Module.pictureDecoder;
    if (!d) return;
    d.fail();
    d.done = [];
    d.doneAsked = [];
    d.current = null;
    delete Module.pictureDecoder;
});

EM_JS(int, tavolette_decoder_running, (), {
    var d = Module.pictureDecoder;
    return d && !d.failed ? 1 : 0;
});

EM_JS(int, tavolette_decoder_send, (int request, const char* path, int asked), {
    var d = Module.pictureDecoder;
    if (!d || d.failed) return 0;
    (asked ? d.asked : d.ahead).push({id : request, path : UTF8ToString(path)});
    d.pump();
    return 1;
});

EM_JS(int, tavolette_decoder_take, (int* request, int* width, int* height, int askedOnly), {
    var d = Module.pictureDecoder;
    if (!d) return 0;
    if (!d.done.length && !d.doneAsked.length && !d.failed && d.pending.size) {
        /* A worker that has not answered its oldest request in 10 s is taken for stuck. */
        var oldest = d.pending.values().next().value;
        if (performance.now() - oldest.sent > 10000) d.fail();
    }
    var m = d.doneAsked.length || askedOnly ? d.doneAsked.shift() : d.done.shift();
    if (!m) return 0;
    var ok = m.pixels instanceof ArrayBuffer && m.width > 0 && m.height > 0 &&
             m.pixels.byteLength === m.width * m.height * 4;
    d.current = ok ? m : null;
    HEAP32[request >> 2] = m.id;
    HEAP32[width >> 2] = ok ? m.width : 0;
    HEAP32[height >> 2] = ok ? m.height : 0;
    return 1;
});

EM_JS(int, tavolette_decoder_finish, (void* pixels, int pitch), {
    var d = Module.pictureDecoder;
    var m = d ? d.current : null;
    if (d) d.current = null;
    if (!m || !pixels) return 0;
    var src = new Uint8Array(m.pixels), row = m.width * 4;
    if (pitch === row) {
        HEAPU8.set(src, pixels);
    } else {
        if (pitch < row) return 0;
        for (var y = 0; y < m.height; y++) HEAPU8.set(src.subarray(y * row, (y + 1) * row), pixels + y * pitch);
    }
    return 1;
});

// The next file the page has unpacked from a fetched pack (Fetch.h), into buf; 0 when there is none.
EM_JS(int, tavolette_take_arrived, (char* buf, int size), {
    var f = Module.tavoletteFiles;
    var name = f && f.take ? f.take() : null;
    if (name === null) return 0;
    stringToUTF8(name, buf, size);
    return 1;
});

namespace eng {

namespace host::browser {

bool startDecoder() { return tavolette_decoder_start() != 0; }
void stopDecoder() { tavolette_decoder_stop(); }
bool decoderRunning() { return tavolette_decoder_running() != 0; }
bool decode(int request, const std::string& path, bool asked) {
    return tavolette_decoder_send(request, path.c_str(), asked ? 1 : 0) != 0;
}
bool takeDecoded(int& request, int& width, int& height, bool askedOnly) {
    return tavolette_decoder_take(&request, &width, &height, askedOnly ? 1 : 0) != 0;
}
bool finishDecoded(void* pixels, int pitch) { return tavolette_decoder_finish(pixels, pitch) != 0; }

}  // namespace host::browser

using namespace host;

namespace {

double seconds(Uint64 ticks) { return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency()); }

struct WebHost {
    explicit WebHost(Application& a) : app(a) {}
    Application& app;
    HostConfig config;
    std::optional<ScriptRunner> script;
    Window window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<EventPump> events;
    InputRecorder recorder;  // --record: written as it goes (the page never exits)
    Prefetch prefetch;
    int speed = 1;
    bool pauseShots = false, paused = false, scriptReported = false, ended = false, shown = false;
    bool hidden = false, covered = false;
    bool realTouches = false, touchAsked = false;
    FrameSteps clock;
    double lastFrame = 0;  // seconds (the page's clock) at the start of the last frame
    long frames = 0;
    double worstDecodingFrame = 0;  // seconds: update, draw and decoding of the frames while the decoder ran
};

WebHost* current = nullptr;
constexpr long kStartupFrames = 10;

// The canvas is sized by the page (its CSS box); the window follows it, at the screen's pixel density.
bool openCanvasWindow(Window& w, const HostConfig& config, std::string& error) {
    double cssW = 0, cssH = 0;
    if (emscripten_get_element_css_size("#canvas", &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS || cssW < 1 || cssH < 1)
        cssW = kDesignWidth / 2.0, cssH = kDesignHeight / 2.0;
    w.window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                static_cast<int>(cssW), static_cast<int>(cssH),
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w.window) {
        error = SDL_GetError();
        return false;
    }
    // The browser paces the frames; SDL's own vsync flag means nothing here.
    w.sdl = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED);
    if (!w.sdl) w.sdl = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    if (!w.sdl) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

void leave(WebHost& h) {
    auto& engine = Engine::get();
    h.prefetch.stop();
    if (!h.config.trace.empty()) engine.trace().close();
    h.recorder.close();  // the recording ends as the game did, whole
    engine.audio().close();
    engine.setRenderer(nullptr);
    setBrowserAllowed(false);
    closeWindow(h.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    EM_ASM({ if (Module.tavoletteEnded) Module.tavoletteEnded(); });
}

void reportScriptEnd(WebHost& h) {
    h.scriptReported = true;
    // There is no exit on the web, so the trace is complete when the script is.
    if (!h.config.trace.empty()) Engine::get().trace().close();
    const int errors = static_cast<int>(h.script->errors().size());
    EM_ASM({ if (Module.tavoletteScriptEnded) Module.tavoletteScriptEnded($0, $1); }, errors,
           h.worstDecodingFrame * 1000.0);
}

// One browser frame. Game time keeps to the clock: the frame runs as many exact frame steps as the time since
// the last one asks for (none in every other frame at 120 Hz, two at 30 Hz), and a script plays one command
// frame a step, so it stays exact in game time. Only a script asked to play faster (tavoletteSpeed) runs its
// fixed number of steps a browser frame instead.
void frame(void* arg) {
    WebHost& h = *static_cast<WebHost*>(arg);
    auto& engine = Engine::get();
    if (h.ended) return;
    if (h.paused) {
        h.clock.reset();
        return;
    }
    h.events->poll(*h.renderer);
    if (h.events->quitRequested || engine.hasEnded()) {
        h.ended = true;
        emscripten_cancel_main_loop();
        leave(h);
        return;
    }
    const double now = emscripten_get_now() / 1000.0;
    const double interval = engine.getFrameInterval() > 0 ? engine.getFrameInterval() : 1.0 / 60.0;
    const bool fast = h.speed > 1 && h.script && !h.script->finished();
    int steps = 1;  // with the loop stopped (a hidden page), one script frame a browser frame
    if (!engine.isLoopRunning()) h.clock.reset();
    else if (fast) steps = h.speed;
    else steps = h.clock.take(now - h.lastFrame, interval);
    h.lastFrame = now;
    // The frame's time counts from the last engine step, as a player's frame would.
    Uint64 t0 = SDL_GetPerformanceCounter();
    bool ticked = false;
    for (int i = 0; i < steps && !h.paused; ++i) {
        if (h.touchAsked) {
            h.touchAsked = false;  // the page has made the script's touch for real: its frame runs now
        } else if (h.script && !h.script->finished()) {
            h.script->beforeFrame();
            if (h.touchAsked) break;
        }
        if (engine.hasEnded()) return;
        if (!engine.isLoopRunning()) {
            h.recorder.endFrame();  // a stopped loop's frame is a frame of the recording, as of a script
            break;
        }
        t0 = SDL_GetPerformanceCounter();
        engine.tick();
        ticked = true;
        h.recorder.endFrame();
    }
    if (h.script && h.script->finished() && !h.scriptReported) reportScriptEnd(h);
    if (!engine.isLoopRunning()) return;
    if (ticked) {
        h.prefetch.takeAsked();
        drawFrame(*h.renderer);
    }
    // A dish's files fetched while its loading screen shows are decoded ahead, as the first screens' are.
    std::vector<std::string> arrived;
    for (char name[256]; tavolette_take_arrived(name, sizeof name);) arrived.emplace_back(name);
    if (!arrived.empty()) h.prefetch.add(arrived);
    // Decoding ahead is handed to the page in slices: one picture taken from the browser's decoder (or decoded
    // here where there is none), one GPU copy or one sound at a time, started only while most of the frame is
    // left, so the loading screen keeps moving.
    const bool decoding = !h.prefetch.done();
    while (!h.prefetch.done() && seconds(SDL_GetPerformanceCounter() - t0) < interval * 0.25 &&
           h.prefetch.step(*h.renderer)) {
    }
    // The first frames set up the canvas's GL and upload the first scene: start-up, not decoding.
    if (decoding && ticked && ++h.frames > kStartupFrames)
        h.worstDecodingFrame = std::max(h.worstDecodingFrame, seconds(SDL_GetPerformanceCounter() - t0));
    // A frame without a step shows what the last one drew: the canvas keeps it.
    if (!ticked) return;
    SDL_RenderPresent(h.window.sdl);
    if (!h.shown) {
        h.shown = true;
        EM_ASM({ if (Module.tavoletteFirstFrame) Module.tavoletteFirstFrame(); });
    }
    // A render target's first drawing of a kind (a bite's erase) is readied on the GPU after the frame is drawn,
    // one a frame, so that the frame that needs it does not pay for it.
    RenderTarget::warmUpOne();
}

// The app is away while the page is hidden or covered (the page's "turn the phone" picture over a landscape
// phone): the engine's loop stops and the sound pauses until it is back.
void setAway(WebHost& h, bool hidden, bool covered) {
    const bool was = h.hidden || h.covered;
    h.hidden = hidden;
    h.covered = covered;
    const bool away = hidden || covered;
    if (!h.events || away == was) return;
    if (away) h.events->background();
    else h.events->foreground();
}

EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* e, void* arg) {
    WebHost& h = *static_cast<WebHost*>(arg);
    setAway(h, e->hidden, h.covered);
    return EM_FALSE;
}

}  // namespace

int runHost(Application& app, const HostConfig& config) {
    auto& engine = Engine::get();
    // Lives as long as the page: the browser calls frame() after this returns to it.
    auto* h = new WebHost(app);
    current = h;
    h->config = config;
    h->config.headless = false;
    if (!config.script.empty()) {
        h->script.emplace();
        std::string error;
        if (!h->script->load(config.script, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
    }
    if (!config.trace.empty() && !engine.trace().open(config.trace)) {
        std::fprintf(stderr, "cannot write the trace file %s\n", config.trace.c_str());
        return 2;
    }
    if (!config.assetsDir.empty()) engine.setAssetsDir(config.assetsDir);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    // Touches come as fingers; the mouse events browsers make up from them are not wanted as well.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    std::string error;
    if (!openCanvasWindow(h->window, h->config, error)) {
        std::fprintf(stderr, "cannot open the game's canvas: %s\n", error.c_str());
        closeWindow(h->window);
        return 1;
    }
    int pw = kDesignWidth, ph = kDesignHeight;
    if (SDL_GetRendererOutputSize(h->window.sdl, &pw, &ph) != 0) pw = kDesignWidth, ph = kDesignHeight;
    h->renderer = std::make_unique<Renderer>(h->window.sdl, pw, ph);
    // The page fits the canvas to 3:4 itself: the game's picture is the whole canvas, and input maps onto it.
    h->window.stretch = true;
    h->window.fitView(*h->renderer);
    h->renderer->setFiltersTurned(true);  // turned pictures smooth on the software fallback too, as in WebGL
    engine.setRenderer(h->renderer.get());
    setBrowserAllowed(true);
    engine.audio().open();
    h->events = std::make_unique<EventPump>(app, h->window);
    if (!config.record.empty()) {
        if (!h->recorder.open(config.record, config.replayOptions, &error)) std::fprintf(stderr, "%s\n", error.c_str());
        else {
            h->events->recorder = &h->recorder;
            if (h->script)
                h->script->input = [h](const eng::InputEvent& e) {
                    h->recorder.input(e);
                    Engine::get().queueInput(e);
                };
        }
    }

    h->speed = std::clamp(EM_ASM_INT({ return Module.tavoletteSpeed | 0; }), 1, 600);
    h->pauseShots = EM_ASM_INT({ return Module.tavolettePauseShots ? 1 : 0; }) != 0;
    if (h->script) {
        h->script->background = [h] { h->events->background(); };
        h->script->foreground = [h] { h->events->foreground(); };
        h->script->screenshot = [h](const std::string& file) {
            std::string why;
            if (!saveScreenshot(*h->renderer, file, why)) h->script->reportError("cannot write " + file + ": " + why);
            SDL_RenderPresent(h->window.sdl);
            if (h->pauseShots) h->paused = true;
            EM_ASM({ if (Module.tavoletteScreenshot) Module.tavoletteScreenshot(UTF8ToString($0)); }, file.c_str());
        };
    }
    // The browser test plays a script by real touches: each touch the script would make is handed to the page,
    // the game waits until the page has made it on the canvas, and the frame then runs with that touch.
    h->realTouches = EM_ASM_INT({ return Module.tavoletteRealTouches ? 1 : 0; }) != 0;
    if (h->script && h->realTouches) {
        h->script->input = [h](const InputEvent& e) {
            if (e.kind == InputEvent::KeyDown || e.kind == InputEvent::KeyUp) {
                Engine::get().queueInput(e);
                return;
            }
            h->touchAsked = true;
            h->paused = true;
            EM_ASM({ if (Module.tavoletteTouch) Module.tavoletteTouch($0, $1, $2, $3); }, static_cast<int>(e.kind), e.id,
                   e.location.x, e.location.y);
        };
    }
    emscripten_set_visibilitychange_callback(h, EM_FALSE, visibilityChanged);

    app.onLaunch();
    h->prefetch.start(engine.assetsDir());
    // 0: at the browser's own frame rate. The stack of main() stays as it is while the page lives.
    emscripten_set_main_loop_arg(frame, h, 0, 1);
    return 0;
}

}  // namespace eng

// Called by the page.
extern "C" {

EMSCRIPTEN_KEEPALIVE void tavolette_resume() {
    if (eng::current) eng::current->paused = false;
}

// The browser's back: the game's back key, as Escape would be.
EMSCRIPTEN_KEEPALIVE void tavolette_back() {
    auto& engine = eng::Engine::get();
    if (!eng::current || eng::current->ended || !engine.isLoopRunning()) return;
    for (auto kind : {eng::InputEvent::KeyDown, eng::InputEvent::KeyUp}) {
        if (eng::current->recorder.isOpen()) eng::current->recorder.input({kind, eng::KEY_BACK, {}});
        engine.queueInput({kind, eng::KEY_BACK, {}});
    }
}

// The page covers the game (1) or shows it again (0).
EMSCRIPTEN_KEEPALIVE void tavolette_cover(int covered) {
    if (eng::current && !eng::current->ended) eng::setAway(*eng::current, eng::current->hidden, covered != 0);
}

// Game time in seconds, for the page's tests of the game's speed.
EMSCRIPTEN_KEEPALIVE double tavolette_game_time() { return eng::Engine::get().getTime(); }
}

#endif  // __EMSCRIPTEN__
