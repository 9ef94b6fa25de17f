// The host: the window (or the headless stand-in), the frame loop and the automation script.
#pragma once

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
    virtual void onBackground() = 0;  // window minimised, SDL background event, script "background"
    virtual void onForeground() = 0;  // restored, SDL foreground event, script "foreground"
};

struct HostConfig {
    bool headless = false;
    std::string script;      // automation script file (empty: none)
    std::string trace;       // trace file (empty: none)
    std::string assetsDir;   // where the asset pack is
    std::string title = "Tavolette";
};

// Runs the app until it ends (or, headless, until the script ends). Returns the process exit code.
int runHost(Application& app, const HostConfig& config);

// The automation script, also usable by tests without a window: parses commands and feeds them to the
// engine frame by frame. See README for the commands.
class ScriptRunner {
public:
    bool load(const std::string& path, std::string* error = nullptr);
    bool parse(const std::string& text, std::string* error = nullptr);
    // Called once before every engine tick; queues this frame's input and runs instant commands
    // (screenshot, dump, key, background...). Returns false when the script has finished.
    bool beforeFrame();
    bool finished() const;
    // Hooks the host provides.
    std::function<void(const std::string& file)> screenshot;
    std::function<void()> background, foreground;

private:  // free to change: the runner's own bookkeeping
    struct Command;
    std::vector<Command> commands_;
    size_t pc_ = 0;
    struct Pending;
    std::vector<Pending> pending_;  // multi-frame commands in progress (tap, drag, wait)
    long waitFrames_ = 0;
    struct DragState;
    std::shared_ptr<DragState> drag_;
};

}  // namespace eng
