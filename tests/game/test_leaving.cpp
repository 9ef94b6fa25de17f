// A scene the child leaves by home or back goes quiet: no loop of it plays on over the dish list or the next
// dish. And the juice pour hides a hint that set off while the jug was still held.
#include <gtest/gtest.h>

#include <string>

#include "Audio.h"
#include "Engine.h"
#include "Harness.h"
#include "JuiceSteps.h"

using tavolette::test::Game;
using tavolette::test::GameOptions;

namespace {

// The id of the last effect started as a loop.
unsigned lastLoop(const Game& g, const std::string& file) {
    unsigned id = 0;
    for (auto& e : g.events("sfx.play"))
        if (e["file"] == file && e["loop"] == true) id = e["id"];
    return id;
}

// Blending on Juice_S2: the mixer's loop is playing.
void startTheBlender(Game& g) {
    g.run(3.3);
    tavolette::test::upToTheMixer(g);
    g.tapNode("mixerButton");
    g.run(0.5);
}

TEST(Leaving, ByHomeOrBackStopsTheScenesLoops) {
    for (bool byHome : {true, false}) {
        Game g({.start = "Juice_S2", .sets = {{"FRUITENO", "2"}}});
        startTheBlender(g);
        const unsigned blender = lastLoop(g, "machine_stir.mp3");
        ASSERT_NE(blender, 0u);
        ASSERT_TRUE(eng::Engine::get().audio().isEffectPlaying(blender) || !eng::Engine::get().audio().isOpen());
        if (byHome) {
            g.tapNode("panelButtons[1]");
            g.run(0.6);
            g.tapNode("panelButtons[2]");
        } else {
            g.back();
        }
        g.run(2.0);
        EXPECT_EQ(g.scene(), "LevelScreen") << (byHome ? "home" : "back");
        // Either stopped by its id or with every effect, after the press.
        bool stopped = !g.events("sfx.stopall").empty();
        for (auto& e : g.events("sfx.stop")) stopped |= e["id"] == blender;
        EXPECT_TRUE(stopped) << (byHome ? "home" : "back");
        EXPECT_FALSE(eng::Engine::get().audio().isEffectPlaying(blender));
    }
}

TEST(Leaving, HomeDuringTheJuicePourLeavesNoWaterRunning) {
    Game g({.start = "Juice_S3", .sets = {{"FRUITENO", "3"}}});
    g.run(3.0);
    g.tapNode("panelButtons[1]");
    g.run(0.6);
    g.dragNode("jug", "glass", 0.1);  // the pour starts; its loop comes 0.3 s later
    g.tapNode("panelButtons[2]");
    g.run(3.0);
    EXPECT_EQ(g.scene(), "LevelScreen");
    const unsigned water = lastLoop(g, "snd_Water.mp3");
    if (water) EXPECT_FALSE(eng::Engine::get().audio().isEffectPlaying(water));
    // Nothing started after the stage began to leave.
    double left = g.events("scene.replace").back()["t"];
    for (auto& e : g.events("sfx.play"))
        if (e["loop"] == true) EXPECT_LT(e["t"].get<double>(), left) << e.dump();
}

TEST(JuicePour, HidesAHintThatSetOffWhileTheJugWasHeld) {
    Game g({.start = "Juice_S3", .sets = {{"FRUITENO", "3"}}});
    // Take the jug up the moment it is ready and hold it while the entrance hint sets off.
    auto* jug = g.node("jug");
    while (jug->getOpacity() != 255 && g.time() < 10) g.frames(1);
    const eng::Vec2 at = g.centre("jug");
    g.down(at.x, at.y);
    g.run(3.0);
    const eng::Vec2 glass = g.centre("glass");
    for (int i = 1; i <= 20; ++i) {
        g.move(at.x + (glass.x - at.x) * i / 20, at.y + (glass.y - at.y) * i / 20);
        g.frames(1);
    }
    g.up(glass.x, glass.y);
    g.run(0.1);
    auto* hand = g.node("hintHand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);
    g.run(5.0);
    EXPECT_FALSE(hand->isVisible());
}

}  // namespace
