// The host's parts, one source file each: the window (HostWindow.cpp), the headless picture and screenshots
// (HostPicture.cpp), the SDL event pump (HostEvents.cpp), the background decoder (HostDecoder.cpp); the run
// loops that tie them together are in Host.cpp. Internal to the engine.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Engine.h"
#include "Host.h"

namespace eng {

class Renderer;

namespace host {

// Where the design area lands on an output of outW x outH pixels: the largest rectangle of the design's shape,
// centred, leaving plain bands at the sides or at the top and bottom; stretched, the whole output.
SDL_Rect fitDesignView(int outW, int outH, float designW, float designH, bool stretch);

// Where the picture goes (a window, or headless a software surface) and how window input maps into design space.
struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    SDL_Surface* canvas = nullptr;  // headless: the picture the software renderer draws into
    bool vsync = false;
    int refresh = 0;
    bool stretch = false;  // the design area fills the window whatever its shape
    SDL_Rect view{0, 0, kDesignWidth, kDesignHeight};  // where the design area lands, in output pixels

    // Fits the design area into the window's current output (SDL's viewport and the renderer's output size).
    void fitView(Renderer& r);
    // A window point (or a finger's 0..1 position in the window) in design space, held to the design area;
    // `inside` says whether it lay on the game's picture rather than on a band.
    Vec2 toDesign(float wx, float wy, bool* inside = nullptr) const;
    Vec2 normalizedToDesign(float nx, float ny, bool* inside = nullptr) const;

private:
    Vec2 pixelToDesign(float px, float py, bool* inside) const;
};

// ---- the window (HostWindow.cpp)
// Opens the resizable game window at its default size with a renderer (accelerated with vsync, else software).
bool openWindow(Window& w, Application& app, const HostConfig& config, std::string& error);
// Closes whichever of window and headless picture is open; the cached images forget their GPU copies first.
void closeWindow(Window& w);

// ---- the headless picture (HostPicture.cpp)
// A software renderer drawing into a surface of the design size.
bool openHeadless(Window& w, std::string& error);
// Clears and draws the engine's current frame.
void drawFrame(Renderer& r);
// Draws the current frame afresh and writes it as a PNG.
bool saveScreenshot(Renderer& r, const std::string& file, std::string& error);

// ---- the SDL event pump (HostEvents.cpp)
// Input and lifecycle events from SDL, turned into the engine's.
class EventPump {
public:
    EventPump(Application& app, Window& w) : app_(app), w_(w) {}
    bool quitRequested = false;
    InputRecorder* recorder = nullptr;  // --record: gets the input and app switches that reach the game

    void background();
    void foreground();
    void poll(Renderer& r);

private:
    Application& app_;
    Window& w_;
    bool inBackground_ = false;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;  // SDL finger -> small id 1, 2, ...

    void queue(InputEvent::Kind kind, int id, Vec2 p);
    int fingerId(SDL_FingerID f, bool create);
    void handle(const SDL_Event& e, Renderer& r);
};

// ---- the background decoder (HostDecoder.cpp)
// Decoding a picture takes up to 20 ms and a new scene asks for dozens at once. A windowed run therefore
// decodes the pack's pictures ahead on a worker thread; the frame loop hands them to the texture cache (and
// makes their GPU copies) in the time left over in each frame. It decodes the pictures a new scene asks for (a
// scene change's fade shows the old scene for half a second, time enough to decode the new one's) and, in a
// window, nothing else: a picture decoded before its scene would only hold memory. Through the fade it decodes
// first what the new scene has near the screen, and the rest once the old scene is no longer drawn and has let
// go of its copies (followFade), so that the two scenes' pictures are not all held at once. Headless runs skip
// it.
class Prefetch {
public:
    ~Prefetch() { stop(); }
    void start(const std::string& dir);
    void stop();
    bool done() const { return imagesDone_ && nextSound_ >= sounds_.size(); }
    // Does one piece of work; returns false when there was none to do right now.
    bool step(Renderer& r);
    // Asks for a picture before the game does (the first scene's, while the window opens): decoded as if asked,
    // at once, as no scene change is there to wait for.
    void ask(const std::string& file) { want(file, false); }
    // Follows a scene change's fade, called once a frame: while the outgoing scene is drawn, the incoming
    // scene's pictures near the screen are decoded first and the rest wait, and the outgoing scene's pictures
    // far from the screen let go of their copies; once it is no longer drawn (the fade's midpoint) all of its
    // pictures the incoming scene does not use, and its render targets, let go of theirs, and the rest of the
    // incoming scene's pictures are decoded. Returns whether copies were let go.
    bool followFade(Renderer& r);
    // Whether the last followFade saw a fade begin (or the incoming scene change).
    bool fadeJustBegan() const { return fadeBegan_; }
    // Decodes the pictures the game has asked for and not had yet at once, on a few threads, and hands them to
    // the texture cache. The window calls this before its first frame, which would otherwise decode the first
    // scene's pictures one after another on the main thread.
    void takeAskedNow(Renderer& r);

private:
    void decodeAll();
    // A picture the game has just asked for: decoded first; with `hold`, once the frame loop says it comes first.
    void want(const std::string& file, bool hold = true);
    std::deque<std::string> wanted_;

    std::string dir_;
    std::vector<std::string> images_;  // the pack's pictures, decoded ahead in the browser
    std::vector<std::string> sounds_;  // decoded ahead once the pictures are (in the browser; none in a window)
    size_t nextSound_ = 0;
    bool imagesDone_ = false;
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_;
    // Decoded pictures waiting for the frame loop, with what their alpha says (scanned on the thread that
    // decoded them).
    struct Decoded {
        std::string file;
        SDL_Surface* pixels = nullptr;
        AlphaScan alpha;
    };
    std::deque<Decoded> ready_;
    std::vector<SDL_Surface*> toFree_;  // pixels the pictures let go, freed by the worker
    std::set<std::string> asked_;  // in wanted_, being decoded or in ready_: a second ask is the same picture
    int decodingAsked_ = 0;  // pictures taken from wanted_ and not in ready_ yet
    // While holding, the worker takes from wanted_ only the pictures named in first_ (with mutex_ held).
    bool holding_ = false;
    std::vector<std::string> first_;
    std::deque<std::string>::iterator nextAllowed();
    void holdBack(bool on, std::vector<std::string> first);
    const Scene* fadeOut_ = nullptr;  // the fade followed: its outgoing and incoming scenes
    const Scene* fadeIn_ = nullptr;
    float fadeSeen_ = 0;             // its progress last frame
    bool pastMidpoint_ = false;
    bool fadeBegan_ = false;
    bool stopping_ = false;
    void decodeAskedWhileAny();  // takeAskedNow's threads: takes from wanted_ until it is empty
    // Into ready_ (null: it failed), with mutex_ held.
    void handOver(std::string name, SDL_Surface* rgba, const AlphaScan& alpha);
#ifdef __EMSCRIPTEN__
public:
    // Takes the pictures the game has asked for that the browser has finished decoding (the host calls this
    // before it draws, so that they are not decoded again on this thread by the drawing).
    void takeAsked();
    // Files of the pack that have just arrived (a dish's, fetched by the page): decoded ahead as well.
    void add(const std::vector<std::string>& files);

private:
    // No threads in the browser. Where it can, the browser decodes the pictures off the main thread (its own
    // decoder in a web worker, the pictures the game asks for first) and step() takes one finished picture;
    // elsewhere, or once that decoder has failed, step() decodes the next picture itself. Either way, making a
    // picture's GPU copy is a step of its own.
    static constexpr size_t kWebBudget = size_t(192) << 20;
    static constexpr size_t kAhead = 8;  // pictures given to the browser's decoder and not taken back yet
    void sendToBrowser();                // keeps the browser's decoder busy
    bool takeFromBrowser(bool askedOnly);  // takes one finished picture; false when none has finished
    bool decodeOnThisThread(const std::string& name);
    bool browserDecodes_ = false;          // the browser's decoder is there and has not failed
    int nextRequest_ = 0;
    std::map<int, std::pair<std::string, bool>> inFlight_;  // sent to the browser's decoder: name, asked for
    int askedInFlight_ = 0;
    std::deque<std::string> decodeHere_;   // the browser could not decode these
    size_t nextImage_ = 0, decoded_ = 0;
    std::deque<std::string> uploads_;      // decoded, their GPU copies not made yet
#endif
};

#ifdef __EMSCRIPTEN__
// ---- the browser's picture decoder (HostWeb.cpp)
// A small web worker that decodes PNG files of the page's file system with the browser's own image decoder and
// sends back their RGBA pixels. Nothing here throws or waits: a worker that fails (or stops answering) is
// stopped, and every picture still in flight comes back as failed.
namespace browser {
// Starts the worker; false where the browser has no workers, OffscreenCanvas or createImageBitmap.
bool startDecoder();
void stopDecoder();
// False once the worker has failed: nothing more is sent to it.
bool decoderRunning();
// Sends a file to decode under a request number, before those decoded ahead when the game has asked for it.
// False when it could not be sent (the worker has failed); a file that cannot be read comes back as failed.
bool decode(int request, const std::string& path, bool asked);
// The oldest finished decode (those the game asked for first; with askedOnly, only those): its request number
// and the picture's size, 0 x 0 when it failed. False when none has finished. Each one taken is then finished
// with finishDecoded().
bool takeDecoded(int& request, int& width, int& height, bool askedOnly);
// Copies the pixels of the decode just taken into RGBA32 rows `pitch` bytes apart (or, with null, lets them
// go); false when there were none to copy.
bool finishDecoded(void* pixels, int pitch);
}  // namespace browser
#endif

}  // namespace host
}  // namespace eng
