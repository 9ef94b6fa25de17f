// The automation script: one command a line, played frame by frame through the engine's normal input.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Engine.h"
#include "Files.h"
#include "Host.h"

namespace eng {

// Parses a text script into commands, plays them back one frame at a time, and writes live input
// out in the same syntax so that it can be replayed. Loading checks the whole text first and
// stores the commands for playback. Before a frame, the runner starts commands until one occupies
// that frame. What such a command does is kept as a step function, called once a frame until its
// count runs out, and its touches and keys leave through a single send path. The recorder works
// the other way: it gathers a frame's events into one line, and at the end of the frame writes
// that line, preceded by a wait for the idle frames since the last one.
struct ScriptRunner::Command {
    int line = 0;
    std::string op;
    // The order depends on the command: coordinates come first and seconds last, so a drag has its
    // seconds at index 4, while dragnode, which takes names, has them at index 0.
    std::vector<double> nums;
    std::string name, target;  // node names, or the file of screenshot and dump
    int finger = 0;
    int key = KEY_BACK;
    int keyPhase = 0;     // key: 0 down and up, 1 down only, 2 up only
    bool joined = false;  // comes in the same frame as the command before it (joined by ';' on one line)
};

// An action in progress. The step receives 0, 1, ... total - 1, one number a frame, and the action
// is dropped when done reaches total. Commands that take no frame never create one.
struct ScriptRunner::Active {
    long long total = 0, done = 0;
    std::function<void(long long step)> step;
};

namespace {

// Every character the word splitter counts as a space, vertical tab and form feed included.
constexpr const char* kSpaces = " \t\r\n\v\f";

// The longest script read (far beyond any hand-written one): /dev/zero and the like are refused.
constexpr size_t kMaxScriptBytes = size_t(16) << 20;

// The longest wait or drag: about 31 years of game time, and a frame count that fits comfortably.
constexpr double kMaxSeconds = 1e9;

std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(kSpaces);
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(kSpaces);
    return s.substr(a, b - a + 1);
}

// The whole word must be a number, so "3x" is refused, and so are "nan", "inf" and values too
// large for a double, which strtod turns into infinity. The output is written even on failure, so
// use it only after a true result.
bool toNumber(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == 0 && !s.empty() && std::isfinite(out);
}

// Accepts 0 to 1000000. A value too large for long is clamped by strtol and then fails the range
// check. The output is left untouched on failure.
bool toInt(const std::string& s, int& out) {
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (!end || *end != 0 || s.empty() || v < 0 || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
}

bool validSeconds(double s) { return s >= 0 && s <= kMaxSeconds; }

// Rounds to the nearest whole frame: 0.5 seconds at 1/60 gives 30, and less than half a frame
// gives 0. The interval is read when a command starts, not when the script is parsed.
long long framesFor(double seconds) {
    double interval = Engine::get().getFrameInterval();
    // Written as a negation so that a NaN interval takes the fallback as well as zero or a
    // negative one.
    if (!(interval > 0)) interval = 1.0 / 60.0;
    return std::llround(seconds / interval);
}

}  // namespace

// Checks from the general to the particular and stops at the first obstacle, which is the one
// reported; the reason may be null when the caller wants just the answer.
bool fingerCanReach(const Node& n, std::string* why) {
    auto no = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    const Engine& engine = Engine::get();
    if (!engine.isInputEnabled()) return no("input is off");
    if (engine.isFading()) return no("a scene change is fading in (input is off)");
    // Starts at the node itself and climbs to the root, since a hidden ancestor hides the node
    // too.
    for (const Node* p = &n; p; p = p->getParent())
        if (!p->isVisible()) return no(p == &n ? "it is hidden" : "it is inside the hidden " + p->getName());
    if (n.getOpacity() == 0) return no("its opacity is 0");
    const Vec2 c = n.getWorldBoundingBox().center();
    const Size screen = engine.getVisibleSize();
    // The screen's edges count as on screen. The negated form also refuses a NaN centre, for which
    // each comparison is false.
    if (!(c.x >= 0 && c.x <= screen.width && c.y >= 0 && c.y <= screen.height))
        return no("its centre (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ") is off screen");
    return true;
}

// Defined here, where Command and Active are complete types: destroying the pointer to the running
// action needs the full definition.
ScriptRunner::ScriptRunner() = default;
ScriptRunner::~ScriptRunner() = default;

size_t ScriptRunner::commandCount() const { return commands_.size(); }

// A file that cannot be read, or is too large, leaves the script loaded before in place; a parse
// error clears it.
bool ScriptRunner::load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read script " + path;
        return false;
    }
    // Read in pieces and stop past the limit, so an endless file (a device) cannot take all the memory.
    std::string text;
    char buf[65536];
    // The last, shorter piece makes read() fail although bytes arrived, so gcount() keeps the loop
    // going for it; the read after that brings none and ends the loop.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<size_t>(in.gcount()));
        if (text.size() > kMaxScriptBytes) {
            if (error) *error = path + ": script larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB";
            return false;
        }
    }
    // Tells a real read error from the ordinary end of the file, which also stops the loop.
    if (in.bad()) {
        if (error) *error = "cannot read script " + path;
        return false;
    }
    if (!parse(text, error)) {
        if (error) *error = path + ": " + *error;
        return false;
    }
    return true;
}

// Commands are collected aside and replace the current ones only once the whole text has passed.
// Any error leaves the runner with no commands, so a half-valid script never plays in part. The
// frame count and the collected errors are reset on success alone.
bool ScriptRunner::parse(const std::string& text, std::string* error) {
    std::vector<Command> parsed;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    auto bad = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        commands_.clear();
        pc_ = 0;
        active_.reset();
        return false;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // A '#' starts a comment wherever it stands, so a file name in a script cannot contain
        // one.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        const std::string whole = trim(raw);
        if (whole.empty()) continue;
        // Commands joined by ';' share a frame; a screenshot's or a dump's file is the rest of its line.
        std::vector<std::string> parts;
        // The first word must be known before splitting, because a file name may itself contain
        // ';'.
        const std::string first = whole.substr(0, whole.find_first_of(kSpaces));
        if (first == "screenshot" || first == "dump") parts.push_back(whole);
        else
            for (size_t from = 0;;) {
                const size_t semi = whole.find(';', from);
                // Empty pieces are kept on purpose: "key back;" yields "key back" and "", and the
                // empty one is reported below rather than passed over.
                parts.push_back(trim(whole.substr(from, semi == std::string::npos ? std::string::npos : semi - from)));
                if (semi == std::string::npos) break;
                from = semi + 1;
            }
        for (size_t part = 0; part < parts.size(); ++part) {
            const std::string& line = parts[part];
            std::istringstream words(line);
            std::vector<std::string> w;
            for (std::string t; words >> t;) w.push_back(t);
            if (w.empty()) return bad("an empty command beside ';'");
            Command c;
            c.line = lineNo;
            c.joined = part > 0;
            c.op = w[0];
            const size_t argc = w.size() - 1;
            // Converts the words from the given index to the end of the line and appends them to
            // nums. The word count has to be checked beforehand, as it is not checked here.
            auto numbers = [&](size_t from) {
                for (size_t i = from; i < w.size(); ++i) {
                    double v;
                    if (!toNumber(w[i], v)) return false;
                    c.nums.push_back(v);
                }
                return true;
            };
            const std::string usage = "usage: ";
            if (c.op == "wait") {
                if (argc != 1 || !numbers(1) || !validSeconds(c.nums[0]))
                    return bad(usage + "wait SECONDS (0 to 1e9)");
            } else if (c.op == "tap") {
                if (argc != 2 || !numbers(1)) return bad(usage + "tap X Y");
            } else if (c.op == "down" || c.op == "move" || c.op == "up") {
                // Three arguments mean that a finger comes first: "down 2 100 50" gives finger 2
                // and nums {100, 50}. With two, the finger stays 0. Either way the point starts at
                // nums[0].
                if (argc == 3) {
                    if (!toInt(w[1], c.finger) || !numbers(2)) return bad(usage + c.op + " [FINGER] X Y");
                } else if (argc != 2 || !numbers(1)) {
                    return bad(usage + c.op + " [FINGER] X Y");
                }
            } else if (c.op == "drag") {
                // The conversion must come before the check of the seconds, which reads the fifth
                // number it stored.
                if ((argc != 4 && argc != 5) || !numbers(1) || (argc == 5 && !validSeconds(c.nums[4])))
                    return bad(usage + "drag X1 Y1 X2 Y2 [SECONDS] (0 to 1e9 seconds)");
                // Filling in the default here lets start() read nums[4] without asking whether it
                // was given.
                if (argc == 4) c.nums.push_back(0.5);
            } else if (c.op == "tapnode") {
                if (argc != 1) return bad(usage + "tapnode NAME");
                c.name = w[1];
            } else if (c.op == "dragnode") {
                if (argc != 2 && argc != 3) return bad(usage + "dragnode NAME TARGET [SECONDS]");
                c.name = w[1];
                c.target = w[2];
                if (argc == 3 && (!numbers(3) || !validSeconds(c.nums[0])))
                    return bad(usage + "dragnode NAME TARGET [SECONDS] (0 to 1e9 seconds)");
                if (argc == 2) c.nums.push_back(0.5);
            } else if (c.op == "key") {
                // key back: down and up; key down back, key up back: one of them (as a recording has them).
                if (argc == 2 && (w[1] == "down" || w[1] == "up")) c.keyPhase = w[1] == "down" ? 1 : 2;
                else if (argc != 1) return bad(usage + "key [down|up] back");
                // The key is the last word in both forms: w[1] in "key back", w[2] in "key down
                // back".
                const std::string& name = w[argc];
                // "back" keeps the default code; a plain number is taken as a key code, which is
                // how the recorder writes other keys.
                if (name != "back" && !toInt(name, c.key)) return bad("unknown key " + name + " (known: back)");
            } else if (c.op == "background" || c.op == "foreground" || c.op == "quit") {
                if (argc != 0) return bad(c.op + " takes no argument");
            } else if (c.op == "screenshot" || c.op == "dump") {
                // The file is the rest of the line, so it may hold spaces.
                c.name = trim(line.substr(c.op.size()));
                if (c.name.empty()) return bad(usage + c.op + " FILE");
            } else {
                return bad("unknown command " + c.op);
            }
            // Commands sharing a line must fit into one frame. A tap needs two and a drag at least
            // three, so what follows them could not come in the same frame.
            if (parts.size() > 1 && c.op != "down" && c.op != "move" && c.op != "up" && c.op != "key" &&
                c.op != "background" && c.op != "foreground")
                return bad(c.op + " cannot share a line (only down, move, up, key, background, foreground can)");
            parsed.push_back(std::move(c));
        }
    }
    commands_ = std::move(parsed);
    pc_ = 0;
    active_.reset();
    frames_ = 0;
    errors_.clear();
    return true;
}

// Both conditions matter: the last command may still be stepping after the list is used up.
bool ScriptRunner::finished() const { return !active_ && pc_ >= commands_.size(); }

// When an input callback is set, events go to it instead of the engine's queue.
void ScriptRunner::send(const InputEvent& e) {
    if (input) input(e);
    else Engine::get().queueInput(e);
}

// A failure is printed and remembered but does not stop playback; the next command still runs.
void ScriptRunner::fail(const Command& c, const std::string& message) {
    std::string text = "script line " + std::to_string(c.line) + ": " + c.op + ": " + message;
    std::fprintf(stderr, "%s\n", text.c_str());
    errors_.push_back(std::move(text));
}

// Returns true when the script has a step for the coming frame, false when it has ended.
bool ScriptRunner::beforeFrame() {
    // Commands that take no frame (an app switch, a dump, a wait rounded to 0, a tapnode that
    // failed) run one after another here until one has a step for this frame.
    while (!active_) {
        if (pc_ >= commands_.size()) return false;
        // The reference points into commands_ and is read again after start(), so a callback run
        // by start() must not load another script.
        const Command& c = commands_[pc_++];
        start(c);
        if (c.op == "quit") {
            // Skips whatever follows quit, and the frame is not counted.
            pc_ = commands_.size();
            active_.reset();
            return false;
        }
    }
    // The old count is passed before it is raised, so the first step gets 0.
    active_->step(active_->done++);
    if (active_->done >= active_->total) active_.reset();
    // The rest of a line of commands joined by ';' comes in this same frame.
    while (!active_ && pc_ < commands_.size() && commands_[pc_].joined) {
        const Command& c = commands_[pc_++];
        start(c);
        if (active_) {
            active_->step(active_->done++);
            if (active_->done >= active_->total) active_.reset();
        }
    }
    ++frames_;
    return true;
}

// Lets code outside the runner report a problem. During start(), as in a screenshot callback, it
// is tied to that command's line; at other times, steps included, it has no line.
void ScriptRunner::reportError(const std::string& message) {
    if (current_) {
        fail(*current_, message);
        return;
    }
    std::fprintf(stderr, "script: %s\n", message.c_str());
    errors_.push_back("script: " + message);
}

// Either does the command at once or leaves an action in active_ for beforeFrame() to step.
void ScriptRunner::start(const Command& c) {
    current_ = &c;
    // Clears current_ on every way out, so that a later report is not blamed on a finished
    // command.
    struct Done {
        const Command*& p;
        ~Done() { p = nullptr; }
    } done{current_};
    auto begin = [&](long long total, std::function<void(long long)> step) {
        // With no frames to fill, active_ stays empty and beforeFrame() goes straight on to the
        // next command.
        if (total <= 0) return;
        active_ = std::make_unique<Active>();
        active_->total = total;
        active_->step = std::move(step);
    };
    // The steps run after start() has returned, so they hold copies of this function and of their
    // points; references to locals here would dangle.
    auto touch = [this](InputEvent::Kind kind, int finger, Vec2 p) { send({kind, finger, p}); };
    auto drag = [&](Vec2 a, Vec2 b, double seconds) {
        // At least one move is sent, even for a drag of 0 seconds. Half a second at 1/60 gives n =
        // 30 and 32 frames: down, 30 moves, up. Move 15 has f = 0.5, halfway, and move 30 has f =
        // 1, at the end point.
        const long long n = std::max(1LL, framesFor(seconds));
        begin(n + 2, [touch, a, b, n](long long i) {
            if (i == 0) touch(InputEvent::TouchDown, 0, a);
            else if (i <= n) {
                const float f = static_cast<float>(i) / static_cast<float>(n);
                touch(InputEvent::TouchMove, 0, a + (b - a) * f);
            } else touch(InputEvent::TouchUp, 0, b);
        });
    };
    auto tap = [&](Vec2 p) {
        // Down and up come in two successive frames.
        begin(2, [touch, p](long long i) { touch(i == 0 ? InputEvent::TouchDown : InputEvent::TouchUp, 0, p); });
    };
    // Centre of a named node's design-space box in the running scene. What is touched must be within a
    // finger's reach; where a drag goes need only be on the screen.
    auto centre = [&](const std::string& name, Vec2& out, bool touched) {
        Scene* scene = Engine::get().getRunningScene();
        Node* n = scene ? scene->findDescendantByName(name) : nullptr;
        if (!n) {
            fail(c, "no node named " + name + " in the running scene");
            return false;
        }
        // Measured once, when the command starts; a node that moves during the drag is not
        // followed.
        out = n->getWorldBoundingBox().center();
        std::string why;
        const Size screen = Engine::get().getVisibleSize();
        if (touched ? !fingerCanReach(*n, &why)
                    : !(out.x >= 0 && out.x <= screen.width && out.y >= 0 && out.y <= screen.height)) {
            fail(c, "no finger could reach " + name + ": " + (touched ? why : "its centre is off screen"));
            return false;
        }
        return true;
    };
    auto point = [&](size_t i) { return Vec2(static_cast<float>(c.nums[i]), static_cast<float>(c.nums[i + 1])); };

    if (c.op == "wait") {
        begin(framesFor(c.nums[0]), [](long long) {});
    } else if (c.op == "tap") {
        tap(point(0));
    } else if (c.op == "down" || c.op == "move" || c.op == "up") {
        const auto kind = c.op == "down" ? InputEvent::TouchDown : c.op == "move" ? InputEvent::TouchMove
                                                                                : InputEvent::TouchUp;
        const int finger = c.finger;
        const Vec2 p = point(0);
        begin(1, [touch, kind, finger, p](long long) { touch(kind, finger, p); });
    } else if (c.op == "drag") {
        drag(point(0), point(2), c.nums[4]);
    } else if (c.op == "tapnode") {
        Vec2 p;
        if (centre(c.name, p, true)) tap(p);
    } else if (c.op == "dragnode") {
        Vec2 a, b;
        // The target is looked up only if the first node can be touched, so a failing command
        // reports one error. Both points are fixed before the drag begins.
        if (centre(c.name, a, true) && centre(c.target, b, false)) drag(a, b, c.nums[0]);
    } else if (c.op == "key") {
        const int code = c.key, phase = c.keyPhase;
        // For phase 0 both events are sent in the same frame, down first.
        begin(1, [this, code, phase](long long) {
            if (phase != 2) send({InputEvent::KeyDown, code, {}});
            if (phase != 1) send({InputEvent::KeyUp, code, {}});
        });
    } else if (c.op == "background") {
        // Called at once and without taking a frame, which the recorder relies on when it counts
        // frames.
        if (background) background();
    } else if (c.op == "foreground") {
        if (foreground) foreground();
    } else if (c.op == "screenshot") {
        if (screenshot) screenshot(c.name);
        else fail(c, "no screen to take a picture of");
    } else if (c.op == "dump") {
        // Text that is not UTF-8 (a name from a damaged pack) is written with replacement characters.
        const std::string text =
            Engine::get().dump().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        // Whole or not at all: through a temporary file renamed over the target.
        std::string why;
        if (!writeWholeFile(c.name, text, &why)) fail(c, "cannot write " + c.name + ": " + why);
    } else if (c.op == "quit") {
        if (quit) quit();
        else Engine::get().end();
    }
}

// ---------------------------------------------------------------- the recording

namespace {

// Enough digits that a design-space float reads back as the same float.
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

}  // namespace

// Closes the file without writing a pending line or the final quit; close() does that and clears
// file_.
InputRecorder::~InputRecorder() {
    if (file_) std::fclose(file_);
}

bool InputRecorder::open(const std::string& file, const std::string& replayOptions, std::string* error) {
    file_ = std::fopen(file.c_str(), "wb");
    if (!file_) {
        if (error) *error = "cannot write the recording " + file;
        return false;
    }
    // The header lines start with '#', so parse() skips them on replay.
    write("# A game recorded by tavolette --record: every touch, back key and app switch in the frame it came in.\n"
          "# Replay it with the same options, in the window or headless:\n"
          "#   tavolette" + (replayOptions.empty() ? std::string() : " " + replayOptions) +
          " --script " + file + " [--headless] [--trace FILE]\n");
    return !failed_;
}

void InputRecorder::write(const std::string& text) {
    if (!file_ || failed_) return;
    // Flushed after each write, so that what was recorded so far has left the program's buffer
    // should the game stop abruptly. The first failure is remembered: later writes do nothing, and
    // close() returns false.
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) failed_ = true;
}

// Joins a frame's commands with ';', which parse() splits back into commands of one frame. A
// single command that takes a frame makes the whole line take one.
void InputRecorder::add(std::string command, bool takesFrame) {
    if (!file_) return;
    if (!line_.empty()) line_ += "; ";
    line_ += command;
    lineTakesFrame_ = lineTakesFrame_ || takesFrame;
}

void InputRecorder::input(const InputEvent& e) {
    // The finger is written even when it is 0, so the line has the three-number form.
    const std::string at = " " + std::to_string(e.id) + " " + number(e.location.x) + " " + number(e.location.y);
    switch (e.kind) {
        case InputEvent::TouchDown: add("down" + at, true); break;
        case InputEvent::TouchMove: add("move" + at, true); break;
        case InputEvent::TouchUp:
        // The script has no cancel command, so a cancelled touch is recorded as a lifted finger.
        case InputEvent::TouchCancel: add("up" + at, true); break;
        case InputEvent::KeyDown:
        case InputEvent::KeyUp: {
            const std::string key = e.id == KEY_BACK ? "back" : std::to_string(e.id);
            add(std::string("key ") + (e.kind == InputEvent::KeyDown ? "down " : "up ") + key, true);
            break;
        }
    }
}

void InputRecorder::background() { add("background", false); }
void InputRecorder::foreground() { add("foreground", false); }

// Call once after every frame, idle ones included, because frame_ is the clock. nextFree_ is the
// first frame that the written lines do not cover yet.
void InputRecorder::endFrame() {
    if (!file_) return;
    if (!line_.empty()) {
        // The frames in between, then this frame's commands (one frame when they hold input, none otherwise).
        std::string text;
        // With input in frames 0 and 10, nextFree_ is 1 after the first line, so the second is
        // preceded by a wait of 9 frames, 0.15 seconds at 1/60. framesFor() rounds that back to 9,
        // provided the replay has the same frame interval.
        if (frame_ > nextFree_) text += "wait " + number(double(frame_ - nextFree_) * Engine::get().getFrameInterval()) + "\n";
        text += line_ + "\n";
        write(text);
        // A line with nothing but app switches uses up no frame on replay, so its own frame still
        // has to be covered by the next wait.
        nextFree_ = lineTakesFrame_ ? frame_ + 1 : frame_;
        line_.clear();
        lineTakesFrame_ = false;
    }
    ++frame_;
}

bool InputRecorder::close() {
    if (!file_) return true;
    // The last frame did not run: input queued in it never reached the game, an app switch did.
    if (!line_.empty() && !lineTakesFrame_) {
        endFrame();
        // Takes back the count endFrame() added, since this frame did not run.
        --frame_;
    }
    std::string text;
    // Idle frames after the last command are written too, so that the replay does not quit earlier
    // than the game did.
    if (frame_ > nextFree_) text += "wait " + number(double(frame_ - nextFree_) * Engine::get().getFrameInterval()) + "\n";
    write(text + "quit\n");
    const bool ok = !failed_ && std::fclose(file_) == 0;
    file_ = nullptr;
    return ok;
}

}  // namespace eng
