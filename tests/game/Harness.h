// Drives the real game in-process without a window: launches it as the app's start-up does, advances game
// time frame by frame (1/60 s) and feeds touches and keys through the engine's normal dispatch.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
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
    // At the centres of named nodes, as a child would: a node no finger could reach now (off screen, hidden,
    // transparent, input off) fails the test and is not touched.
    void tapNode(const std::string& name);
    void dragNode(const std::string& name, const std::string& target, double seconds = 0.5);
    bool reachable(const std::string& name) const;  // fails the test when not
    // Runs after every game frame (a test that follows a motion frame by frame).
    std::function<void()> afterFrame;
    // Runs until some of the node's box (at least 16 units across) is on the screen, at most `seconds`.
    void runUntilSeen(const std::string& name, double seconds);
    // Taps the middle of the part of the node's box that is on the screen (a button still flying in, whose
    // centre is off screen); fails the test when none is.
    void tapWhereSeen(const std::string& name);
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

// Every interstitial or video shown is followed at once by the re-cache of the same placement, so that the next
// show has something to play (the banner is shown, not re-cached).
inline void expectRecacheAfterEveryShow(const std::vector<nlohmann::json>& events) {
    for (size_t i = 0; i < events.size(); ++i) {
        const auto& e = events[i];
        if (e.value("ev", "") != "ad.show" || e.value("placement", "") == "home") continue;
        size_t next = i + 1;
        while (next < events.size() && events[next].value("ev", "").rfind("ad.", 0) != 0) ++next;
        const bool recached = next < events.size() && events[next].value("ev", "") == "ad.cache" &&
                              events[next]["placement"] == e["placement"] && events[next]["t"] == e["t"];
        EXPECT_TRUE(recached) << "ad.show " << e["placement"] << " at " << e["t"] << " s is followed by "
                              << (next < events.size() ? events[next].dump() : std::string("nothing"));
    }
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

// Runs frames until `done` holds (true) or `seconds` of game time are up (false).
inline bool runUntil(Game& g, const std::function<bool()>& done, double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) {
        if (done()) return true;
        g.frames(1);
    }
    return done();
}

}  // namespace tavolette::test
