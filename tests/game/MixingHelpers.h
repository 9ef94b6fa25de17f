// Moves the bowl stages' tests share: waiting for an item to be ready, dropping it into the bowl, stirring.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Harness.h"

namespace tavolette::test::mixing {

// Frames until the node's opacity is exactly 255 (at most `limit` seconds); whether it got there.
inline bool waitReady(Game& g, const std::string& name, double limit = 15) {
    for (int i = 0; i < int(limit * 60); ++i) {
        if (auto* n = g.node(name); n && n->getOpacity() == 255) return true;
        g.frames(1);
    }
    return false;
}

// Waits until `ready` is ready, then drags `item` to the bowl's centre.
inline void intoBowl(Game& g, const std::string& item, const std::string& ready = "") {
    waitReady(g, ready.empty() ? item : ready);
    g.dragNode(item, "bowlBack", 0.2);
}

// The time of the first event of `kind` whose `file` (or scene, placement) is `value`, after `from`; -1 when none.
inline double firstAt(const Game& g, const std::string& kind, const std::string& key, const std::string& value,
                      double from = 0) {
    for (const auto& e : g.events(kind))
        if (e.contains(key) && e[key] == value && e["t"].get<double>() >= from - 1e-9) return e["t"].get<double>();
    return -1;
}

// Finger 0 picks up the stirrer where it rests (its ready marker must be 255) and stays down.
inline void takeStirrer(Game& g) {
    eng::Vec2 s = g.centre("stirrer");
    g.down(s.x, s.y);
}

// `n` moves of finger 0 round the middle of the bowl, one a frame.
inline void stirInBowl(Game& g, int n) {
    eng::Rect bowl = g.node("bowlBack")->getWorldBoundingBox();
    for (int i = 0; i < n; ++i) {
        float a = 0.4f * float(i);
        g.move(bowl.midX() + 80 * std::cos(a), bowl.midY() + 40 * std::sin(a));
    }
}

// `n` moves of finger 0 well clear of the bowl.
inline void stirOutside(Game& g, int n) {
    for (int i = 0; i < n; ++i) g.move(650 + float(i % 5), 900);
}

}  // namespace tavolette::test::mixing
