// Drives the real game in-process without a window: launches it as the app's start-up does, advances game
// time frame by frame (1/60 s) and feeds touches and keys through the engine's normal dispatch.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Engine.h"
#include "Node.h"

namespace tavolette::test {

struct GameOptions {
    std::string start;                     // run this scene first instead of Loading (start-up still runs)
    std::vector<std::pair<std::string, std::string>> sets;  // globals set before start, e.g. {"FRUITENO","3"}
    uint64_t seed = 1;
    bool rewardedNever = false;
    bool gate = true;  // the grown-ups' gate before links and sharing (--no-gate switches it off)
};

class Game {
public:
    explicit Game(const GameOptions& options = {});  // resets engine, globals and trace; launches
    ~Game();
    void run(double seconds);           // advances whole frames
    void frames(int n);
    void tap(float x, float y);         // down, one frame, up (finger 0)
    void down(float x, float y, int id = 0);
    void move(float x, float y, int id = 0);
    void up(float x, float y, int id = 0);
    // down at (x1,y1), a move every frame along the line for `seconds`, then up.
    void drag(float x1, float y1, float x2, float y2, double seconds = 0.5);
    void tapNode(const std::string& name);
    void dragNode(const std::string& name, const std::string& target, double seconds = 0.5);
    void key(int code);                 // press and release
    void back() { key(eng::KEY_BACK); }
    eng::Node* node(const std::string& name) const;   // in the running scene; null if absent
    eng::Vec2 centre(const std::string& name) const;  // centre of its design-space bounding box
    std::string scene() const;                         // running scene's class name
    double time() const;
    std::vector<nlohmann::json> events(const std::string& kind) const;
    const std::vector<nlohmann::json>& allEvents() const;
    // Files named by "asset.missing" events so far.
    std::vector<std::string> missingAssets() const;
    // The grown-ups' gate's question as the dump shows it ("Tap seven, two, nine"), or empty when no gate is up.
    std::string gateQuestion() const;
    // The digits the question asks for, read from its words.
    static std::vector<int> askedDigits(const std::string& question);
    // Passes the gate the way an adult does: reads the question from the dump and taps the digits it names.
    // False when no gate is up.
    bool passGate();
};

// How many of the events have `key` equal to `value`.
inline int count(const std::vector<nlohmann::json>& events, const std::string& key, const std::string& value) {
    int n = 0;
    for (const auto& e : events)
        if (e.contains(key) && e[key] == value) ++n;
    return n;
}

// The node stands at (x, y) in its parent (to a hundredth).
inline bool isAt(const eng::Node* n, float x, float y) {
    return n && std::abs(n->getPositionX() - x) < 0.01f && std::abs(n->getPositionY() - y) < 0.01f;
}

// How many times the sound effect has been played so far.
inline int sfx(const Game& g, const std::string& file) { return count(g.events("sfx.play"), "file", file); }

// Whether the latest start of the effect has been stopped by its own id (false when it never started).
inline bool stoppedById(const Game& g, const std::string& file) {
    const auto plays = g.events("sfx.play");
    auto last = std::find_if(plays.rbegin(), plays.rend(), [&](const auto& p) { return p["file"] == file; });
    if (last == plays.rend()) return false;
    const auto stops = g.events("sfx.stop");
    return std::any_of(stops.begin(), stops.end(), [&](const auto& s) { return s["id"] == (*last)["id"]; });
}

}  // namespace tavolette::test
