// Moves the bowl stages' tests share: waiting for an item to be ready, dropping it into the bowl, stirring.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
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

// One shaking pour: the item, its tipped picture and where that starts, the loop it plays, the layer it reveals
// (faded in, or grown from nothing), its particles and what comes next.
struct PourCase {
    const char* item;
    const char* pourSprite;
    float x, y;
    const char* loop;
    const char* layer;
    bool grows;
    const char* particle;
    const char* next;
};

inline bool near(const eng::Node* n, float x, float y, float tolerance) {
    return n && std::abs(n->getPositionX() - x) < tolerance && std::abs(n->getPositionY() - y) < tolerance;
}

// Waits for the item, carries it into the bowl and follows its pour to the end: the tipped picture at its start
// with the loop going, the layer after half a second, everything parked and the loop stopped at 2 s, the item sliding
// out from (430, 600) to (2430, 600) and the next item coming.
inline void expectShakingPour(Game& g, const PourCase& c) {
    ASSERT_TRUE(waitReady(g, c.item));
    const eng::Vec2 from = g.centre(c.item), bowl = g.centre("bowlBack");
    g.down(from.x, from.y);
    g.move(bowl.x, bowl.y);
    const double dropped = g.time();
    EXPECT_TRUE(near(g.node(c.item), 10000, 100000, 0.5f));
    g.frames(1);
    EXPECT_TRUE(near(g.node(c.pourSprite), c.x, c.y, 1.0f));
    const auto plays = g.events("sfx.play");
    ASSERT_FALSE(plays.empty());
    EXPECT_EQ(plays.back()["file"], c.loop);
    EXPECT_EQ(plays.back()["loop"], true);
    g.up(bowl.x, bowl.y);
    g.run(0.6);
    EXPECT_TRUE(g.node(c.layer)->isVisible());
    g.run(0.8);
    if (c.grows) EXPECT_FLOAT_EQ(g.node(c.layer)->getScaleX(), 1.0f);
    else EXPECT_EQ(g.node(c.layer)->getOpacity(), 255);
    EXPECT_TRUE(g.node(c.particle)->isVisible());
    while (g.time() < dropped + 2.05) g.frames(1);
    EXPECT_TRUE(near(g.node(c.pourSprite), 10000, 10000, 0.5f));
    EXPECT_FALSE(g.node(c.particle)->isVisible());
    EXPECT_TRUE(stoppedById(g, c.loop));  // its own loop, never the praise or a voice
    EXPECT_TRUE(g.events("sfx.stopall").empty());
    EXPECT_LT(std::abs(g.node(c.item)->getPositionY() - 600), 60);
    while (g.time() < dropped + 4.1) g.frames(1);
    EXPECT_TRUE(near(g.node(c.item), 2430, 600, 0.5f));
    EXPECT_TRUE(waitReady(g, c.next, 4));
}

}  // namespace tavolette::test::mixing
