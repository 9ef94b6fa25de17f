// The host: the window (or the headless stand-in), the frame loop and the automation script.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// What the game's application object implements; the host calls it.
class Application {
public:
    virtual ~Application() = default;
    struct SurfaceAttributes { int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, samples = 0; };
    virtual SurfaceAttributes surfaceAttributes() const { return {}; }
    virtual bool onLaunch() = 0;      // once, after the window exists
    // The pictures the first scene draws (asset names): a window decodes them while it opens, so that its first
    // frame does not wait for them; they are asked for again as the scene is made.
    virtual std::vector<std::string> firstPictures() const { return {}; }
    virtual void onBackground() = 0;  // window minimised, SDL background event, script "background"
    virtual void onForeground() = 0;  // restored, SDL foreground event, script "foreground"
};

struct HostConfig {
    bool headless = false;
    std::string script;      // automation script file (empty: none)
    std::string trace;       // trace file (empty: none)
    std::string assetsDir;   // where the asset pack is
    std::string title = "Tavolette";
    bool stretch = false;    // windowed: fill the window whatever its shape instead of keeping 3:4 with bands
    std::string record;      // write the player's input to this file as a script (empty: none)
    std::string replayOptions;  // the options a replay needs (seed, start scene...), noted in the recording
};

// Runs the app until it ends (or, headless, until the script ends, which ends the app and traces "app.exit"). Returns the process exit code: 0; 1 when
// no display (or headless picture) could be had; 2 for a script that cannot be read or parsed (or is over
// 16 MB), or a trace file that cannot be opened or written to the end (a full disk); 3 when the script ran but some commands failed (a missing node, an unwritable
// screenshot or dump), each reported on stderr. Windowed, a finished script leaves the game to the player;
// TAVOLETTE_FRAME_STATS=1 prints frame times (update, draw and present) at exit (2: every slow frame as well);
// TAVOLETTE_NO_VSYNC=1 presents without waiting for the display; TAVOLETTE_NO_PREFETCH=1 decodes no picture on a
// worker thread.
int runHost(Application& app, const HostConfig& config);

// Whether openURL may start the system browser: only a windowed host allows it, so headless runs and tests
// never open one.
void setBrowserAllowed(bool allowed);
bool isBrowserAllowed();

struct InputEvent;
class Node;

// Whether a finger could touch the node now, as tapnode and dragnode ask before they touch it: input on and no
// scene change fading, the node and every parent of it shown, its opacity above 0 and the centre of its
// design-space box on the screen. When not, *why says what stands in the way.
bool fingerCanReach(const Node& n, std::string* why = nullptr);

// The automation script, also usable by tests without a window: parses commands and feeds them to the
// engine frame by frame. See README for the commands.
//
// Commands take frames as follows, and each starts in the frame after the previous one ended:
//   wait S                 round(S / frame interval) frames without input (wait 0 takes none);
//   tap X Y                down in one frame, up in the next (two frames);
//   down/move/up [ID] X Y  one frame;
//   drag X1 Y1 X2 Y2 [S]   down, then one move a frame along the line for round(S*60) frames (at least one;
//                          S defaults to 0.5), then up;
//   tapnode, dragnode      the same at the centres of named nodes' design-space bounding boxes, looked up
//                          when the command starts; a missing name, a node no finger could reach (see
//                          fingerCanReach) or a drag target whose centre is off screen is reported and the
//                          command skipped;
//   key back               key down and up in one frame (key down back, key up back: one of them);
//   background, foreground, screenshot FILE, dump FILE, quit   take no frame.
// Several commands on one line, joined by ';', come in the same frame (down, move, up, key, background and
// foreground only): the line takes one frame when one of them is input, none otherwise.
// Frames are the host's frames: they count on while the engine's loop is stopped (in the background).
class ScriptRunner {
public:
    ScriptRunner();
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Both replace any script loaded before. On an error nothing is kept and *error says which line.
    bool load(const std::string& path, std::string* error = nullptr);
    bool parse(const std::string& text, std::string* error = nullptr);
    // Called once before every engine tick; queues this frame's input and runs instant commands
    // (screenshot, dump, key, background...). Returns false when the script has finished.
    bool beforeFrame();
    bool finished() const;
    size_t commandCount() const;
    long framesRun() const { return frames_; }
    // Errors met while running (a missing node, an unwritable file), also printed on stderr.
    const std::vector<std::string>& errors() const { return errors_; }
    // For hooks: reports that the command being carried out failed.
    void reportError(const std::string& message);

    // Hooks the host provides.
    std::function<void(const std::string& file)> screenshot;
    std::function<void()> background, foreground;
    // Where input goes; by default Engine::queueInput.
    std::function<void(const InputEvent&)> input;
    // "quit"; by default Engine::end.
    std::function<void()> quit;

private:  // free to change: the runner's own bookkeeping
    struct Command;
    std::vector<Command> commands_;
    size_t pc_ = 0;
    struct Active;  // the multi-frame command in progress (tap, drag, wait...)
    std::unique_ptr<Active> active_;
    long frames_ = 0;
    std::vector<std::string> errors_;
    const Command* current_ = nullptr;
    void start(const Command& c);
    void send(const InputEvent& e);
    void fail(const Command& c, const std::string& message);
};

// Writes what the player does (touches, the back key, the app leaving and coming back), each in the host frame it
// came in, as a script of the commands above that replays the same game: --record FILE. Each frame is written
// out as it ends, so a game that crashes leaves its recording up to the frame before.
class InputRecorder {
public:
    ~InputRecorder();
    // Starts the file with a note of how to replay it; false (with *error) when it cannot be written.
    bool open(const std::string& file, const std::string& replayOptions, std::string* error = nullptr);
    bool isOpen() const { return file_ != nullptr; }
    void input(const InputEvent& e);  // queued for the engine in this frame
    void background();
    void foreground();
    void endFrame();  // once after every host frame
    // The time since the last input and "quit"; false when the file could not be written to the end.
    bool close();

private:
    void add(std::string command, bool takesFrame);
    std::FILE* file_ = nullptr;
    long frame_ = 0;     // host frames ended so far
    long nextFree_ = 0;  // the frame in which a replay starts its next command
    std::string line_;   // this frame's commands
    bool lineTakesFrame_ = false;
    bool failed_ = false;
    void write(const std::string& text);
};

}  // namespace eng
