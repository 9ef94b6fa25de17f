// The drinking stage: the glass rebuilt from the juice choices, drinking while a finger holds it, the empty
// glass and the way back to the dish list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Engine.h"
#include "Harness.h"
#include "ProgressIndicator.h"
#include "app/Globals.h"

using tavolette::test::Game;
using tavolette::test::GameOptions;
using tavolette::test::count;
using tavolette::test::sfx;

namespace {

float level(Game& g) {
    auto* bar = dynamic_cast<eng::ProgressIndicator*>(g.node("juiceLevel"));
    return bar ? bar->getPercentage() : -1;
}

GameOptions drinking() {
    return {.start = "Juice_S4", .sets = {{"FRUITENO", "2"}, {"JSTICKER", "5"}, {"JSTRAW", "7"}, {"SETTINGTOUCH", "0"}}};
}

}  // namespace

TEST(JuiceDrinking, HoldingDrinksWithALoopedSoundAndLiftingPausesAtTheSameLevel) {
    Game g(drinking());
    EXPECT_EQ(SETTINGTOUCH, 1);
    EXPECT_EQ(g.node("straw")->imageName(), "Juice3_use_2_7.png");
    EXPECT_EQ(g.node("sticker")->imageName(), "Juice3_use_1_5.png");
    EXPECT_FLOAT_EQ(level(g), 85);

    eng::Vec2 glass = g.centre("glassBack");
    g.down(glass.x, glass.y);
    g.run(1.0);
    EXPECT_NEAR(level(g), 75, 1);
    auto plays = g.events("sfx.play");
    ASSERT_EQ(count(plays, "file", "Drink 2.mp3"), 1);
    auto drink = *std::find_if(plays.begin(), plays.end(), [](auto& e) { return e["file"] == "Drink 2.mp3"; });
    EXPECT_EQ(drink["loop"], true);

    const size_t stopAlls = g.events("sfx.stopall").size();
    g.up(glass.x, glass.y);
    float paused = level(g);
    EXPECT_TRUE(g.events("sfx.stop").empty());  // the sound carries on a moment, in case a tap follows
    g.run(0.5);
    EXPECT_EQ(g.events("sfx.stopall").size(), stopAlls);  // the drinking sound alone stops
    auto stops = g.events("sfx.stop");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops.back()["id"], drink["id"]);
    g.run(0.5);
    EXPECT_FLOAT_EQ(level(g), paused);
    EXPECT_EQ(sfx(g, "z_HoldGlass.mp3"), 0);  // held: nothing to remind

    g.down(glass.x, glass.y);
    g.run(0.5);
    EXPECT_NEAR(level(g), paused - 5, 1);
    EXPECT_EQ(sfx(g, "Drink 2.mp3"), 2);
    g.up(glass.x, glass.y);
}

// A child who taps: every touch drinks a sip of half a second, the sound carries over the short gaps, the
// glass says once to hold it, and thirty quick taps empty it and bring Next.
TEST(JuiceDrinking, ThirtyQuickTapsEmptyTheGlassWithOneDrinkingSound) {
    Game g(drinking());
    eng::Vec2 glass = g.centre("glassBack");
    auto tap = [&] {
        g.down(glass.x, glass.y);
        g.frames(5);  // 0.1 s on the glass
        g.up(glass.x, glass.y);
        g.frames(5);  // and as long off it
    };
    tap();
    g.run(0.5);
    EXPECT_FLOAT_EQ(level(g), 80);  // one tap, one sip of half a second
    EXPECT_EQ(sfx(g, "z_HoldGlass.mp3"), 1);
    for (int i = 1; i < 30; ++i) tap();
    g.run(4.0);
    EXPECT_FLOAT_EQ(level(g), 1);
    EXPECT_EQ(sfx(g, "LevelComplete.mp3"), 1);
    EXPECT_EQ(sfx(g, "Drink 2.mp3"), 1);      // carried over every gap
    EXPECT_EQ(sfx(g, "z_HoldGlass.mp3"), 1);  // not more than every ten seconds
    g.run(2.0);
    EXPECT_EQ(g.node("nextButton")->getOpacity(), 255);
    EXPECT_TRUE(g.events("sfx.stopall").empty());
}

TEST(JuiceDrinking, TheEmptyGlassEndsTheStageAndNextWaitsForItsArrival) {
    Game g(drinking());
    eng::Vec2 glass = g.centre("glassBack");
    g.down(glass.x, glass.y);
    g.run(8.3);
    EXPECT_GT(level(g), 1);
    EXPECT_EQ(sfx(g, "LevelComplete.mp3"), 0);
    g.run(1.7);  // still holding well past the 85th tick
    EXPECT_FLOAT_EQ(level(g), 1);
    EXPECT_EQ(sfx(g, "LevelComplete.mp3"), 1);
    EXPECT_EQ(count(g.events("sfx.play"), "file", "Drink 2.mp3"), 1);
    g.up(glass.x, glass.y);

    auto* next = g.node("nextButton");
    EXPECT_EQ(next->getOpacity(), 254);
    g.runUntilSeen("nextButton", 2.0);
    EXPECT_EQ(next->getOpacity(), 254);
    g.tapWhereSeen("nextButton");  // on its way in: ignored
    g.run(1.0);
    EXPECT_EQ(next->getOpacity(), 255);
    EXPECT_EQ(count(g.events("ad.show"), "placement", "rewarded"), 0);

    // Holding the empty glass again finishes the stage once more on the next tick, then stops.
    g.down(glass.x, glass.y);
    g.run(1.0);
    g.up(glass.x, glass.y);
    EXPECT_EQ(sfx(g, "LevelComplete.mp3"), 2);
    EXPECT_FLOAT_EQ(level(g), 1);

    g.tapNode("nextButton");
    g.run(0.3);
    EXPECT_EQ(count(g.events("ad.show"), "placement", "rewarded"), 1);
    g.run(1.2);
    EXPECT_EQ(g.scene(), "LevelScreen");
}

TEST(JuiceDrinking, OnlyATouchThatBeginsOnTheGlassDrinks) {
    Game g(drinking());
    eng::Vec2 glass = g.centre("glassBack");
    g.down(700, 100);
    g.move(glass.x, glass.y);
    g.run(1.0);
    g.up(glass.x, glass.y);
    EXPECT_FLOAT_EQ(level(g), 85);
    EXPECT_EQ(sfx(g, "Drink 2.mp3"), 0);
}

TEST(JuiceDrinking, TwoFingersDrinkAtOneSpeedAndLiftingEitherStops) {
    Game g(drinking());
    eng::Vec2 glass = g.centre("glassBack");
    g.down(glass.x, glass.y, 0);
    g.down(glass.x, glass.y, 1);
    g.run(1.0);
    EXPECT_NEAR(level(g), 75, 1);
    g.up(glass.x, glass.y, 1);  // the first finger still holds the glass
    float stopped = level(g);
    g.run(1.0);
    EXPECT_FLOAT_EQ(level(g), stopped);
    g.up(glass.x, glass.y, 0);
}

TEST(JuiceDrinking, LiftingTheFingerStopsOnlyTheDrinkingSound) {
    Game g(drinking());
    eng::Vec2 glass = g.centre("glassBack");
    g.down(glass.x, glass.y);
    g.run(8.6);  // the glass empties while held: the fanfare starts
    ASSERT_EQ(sfx(g, "LevelComplete.mp3"), 1);
    const size_t stopAlls = g.events("sfx.stopall").size();
    g.up(glass.x, glass.y);
    g.run(2.0);

    // Next's tap, whose finger lifts a frame later, is not cut off either.
    g.tapNode("nextButton");
    EXPECT_EQ(g.events("sfx.stopall").size(), stopAlls);
    for (const auto& stop : g.events("sfx.stop")) {
        auto plays = g.events("sfx.play");
        auto stopped = std::find_if(plays.begin(), plays.end(), [&](auto& p) { return p["id"] == stop["id"]; });
        ASSERT_NE(stopped, plays.end());
        EXPECT_EQ((*stopped)["file"], "Drink 2.mp3");
    }
}

TEST(JuiceDrinking, NextPressedTwiceLeavesOnceWithOneRewardedVideo) {
    Game g(drinking());
    eng::Vec2 glass = g.centre("glassBack");
    g.down(glass.x, glass.y);
    g.run(8.6);
    g.up(glass.x, glass.y);
    g.run(2.0);
    g.tapNode("nextButton");
    g.tapNode("nextButton");
    g.run(1.5);
    EXPECT_EQ(sfx(g, "tap.mp3"), 1);
    EXPECT_EQ(count(g.events("ad.show"), "placement", "rewarded"), 1);
    EXPECT_EQ(count(g.events("scene.replace"), "scene", "LevelScreen"), 1);
    EXPECT_EQ(g.scene(), "LevelScreen");
}

// A finger lifted while the settings gear has input off stops the drinking once input is back; it does not
// drink on by itself.
TEST(JuiceDrinking, AFingerLiftedWhileInputIsOffStopsDrinkingWhenInputIsBack) {
    Game g(drinking());
    eng::Vec2 glass = g.centre("glassBack");
    g.down(glass.x, glass.y);
    g.run(1.0);
    eng::Engine::get().setInputEnabled(false);
    g.up(glass.x, glass.y);
    g.run(0.5);
    eng::Engine::get().setInputEnabled(true);
    g.run(1.0);
    const float stopped = level(g);
    EXPECT_GT(stopped, 60);
    g.run(2.0);
    EXPECT_FLOAT_EQ(level(g), stopped);
    EXPECT_TRUE(tavolette::test::stoppedById(g, "Drink 2.mp3"));
}
