// The juice decoration: the pour from the jug into the glass, then sticker and straw.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "DecorationHelpers.h"
#include "Engine.h"
#include "app/Globals.h"
#include "app/Settings.h"

using namespace deco_test;
using tavolette::test::GameOptions;

namespace {

GameOptions juice() { return {.start = "Juice_S3", .sets = {{"FRUITENO", "2"}}}; }

void expectAt(Game& g, const std::string& name, float x, float y) {
    auto* n = g.node(name);
    ASSERT_NE(n, nullptr) << name;
    EXPECT_NEAR(n->getPositionX(), x, 0.5f) << name;
    EXPECT_NEAR(n->getPositionY(), y, 0.5f) << name;
}

// Both categories chosen (item 2 of each) and the Next and camera buttons arrived.
void decorate(Game& g) {
    pourJuice(g);
    openPanel(g, 1);
    tapItem(g, 1, 2);
    openPanel(g, 2);
    tapItem(g, 2, 2);
    g.run(2.2);
}

}  // namespace

TEST(JuicePour, JugCatchesTheMovingGlassAndThePourBringsTheButtonsIn) {
    Game g(juice());
    g.run(2.55);
    EXPECT_EQ(opacity(g, "jug"), 254);
    g.run(0.1);
    EXPECT_EQ(opacity(g, "jug"), 255);

    // Wait until the glass, still on its elastic way in, is on screen; the drop uses where it is now.
    while (g.centre("glass").x < 60 && g.time() < 4.4) g.frames(1);
    ASSERT_LT(g.time(), 4.5) << "the glass should be on screen before it stops";
    eng::Vec2 jug = g.centre("jug");
    g.down(jug.x, jug.y);
    EXPECT_EQ(opacity(g, "jug"), 254);
    EXPECT_EQ(g.node("jug")->getLocalZOrder(), 100);
    eng::Vec2 glass = g.centre("glass");
    g.move(glass.x, glass.y);
    g.up(glass.x, glass.y);
    const double drop = g.time();
    EXPECT_EQ(g.node("jug")->getLocalZOrder(), 10);
    EXPECT_EQ(sfx(g, "z_Decorationtime.mp3"), 0);

    g.run(0.35);
    EXPECT_NEAR(g.node("jug")->getRotation(), -70, 0.01);
    expectAt(g, "jug", 319, 617);
    EXPECT_TRUE(g.node("pourStream")->isVisible());
    EXPECT_EQ(g.node("jugMixture")->imageName(), "Juice2_FruiteMixture_2_5.png");
    bool looped = false;
    for (auto& e : g.events("sfx.play"))
        if (e.value("file", "") == "snd_Water.mp3") looped = e.value("loop", false);
    EXPECT_TRUE(looped);

    g.run(2.35 - (g.time() - drop));
    EXPECT_FLOAT_EQ(g.node("glassJuice")->getScaleY(), 1.0f);
    EXPECT_FALSE(g.node("pourStream")->isVisible());
    EXPECT_FALSE(tavolette::test::stoppedById(g, "snd_Water.mp3"));  // the water runs until the jug tips back at 2.4 s

    // Nothing is left to hint at once the juice is in, also for the hint the jug's entrance had queued.
    g.run(3.75 - (g.time() - drop));
    expectAt(g, "jug", 1319, 617);
    EXPECT_TRUE(tavolette::test::stoppedById(g, "snd_Water.mp3"));  // its own loop alone
    EXPECT_TRUE(g.events("sfx.stopall").empty());
    EXPECT_NEAR(g.node("jug")->getRotation(), 0, 0.01);
    EXPECT_EQ(g.node("jugMixture")->imageName(), "Juice2_FruiteMixture_2_4.png");
    EXPECT_EQ(g.node("hintHand")->getNumberOfRunningActions(), 0);

    g.run(4.25 - (g.time() - drop));
    expectAt(g, "glass", 384, 512);
    EXPECT_NE(g.node("toolParticle"), nullptr);
    EXPECT_EQ(opacity(g, "categoryButtons[1]"), 254);

    g.run(5.25 - (g.time() - drop));
    expectAt(g, "categoryButtons[1]", 300, 242);
    expectAt(g, "categoryButtons[2]", 468, 242);
    EXPECT_EQ(opacity(g, "categoryButtons[1]"), 255);
    EXPECT_EQ(opacity(g, "categoryButtons[2]"), 255);
    EXPECT_EQ(sfx(g, "z_Decorationtime.mp3"), 1);
}

TEST(JuicePour, AJugLetGoElsewhereGoesHomeAndOnlyItsOwnFingerCarriesIt) {
    Game g(juice());
    g.run(3.0);
    eng::Vec2 home = g.centre("jug");
    g.down(home.x, home.y);
    g.move(600, 800);
    // A second finger sliding over the glass does not take the jug along.
    g.run(2.0);  // past the glass's arrival and the entrance hint at 4.8 s
    eng::Vec2 glass = g.centre("glass");
    g.down(150, 700, 1);
    g.move(glass.x, glass.y, 1);
    g.up(glass.x, glass.y, 1);
    expectAt(g, "jug", 600, 800);
    EXPECT_FALSE(g.node("pourStream")->isVisible());
    // The hint of the entrance started although the jug was already in hand.
    EXPECT_GT(g.node("hintHand")->getNumberOfRunningActions(), 0);

    g.up(600, 800);
    int pickUps = sfx(g, "pick_up_tool.mp3");
    g.tap(600, 800);  // on its way home the jug cannot be taken
    EXPECT_EQ(sfx(g, "pick_up_tool.mp3"), pickUps);
    EXPECT_EQ(opacity(g, "jug"), 254);
    g.run(0.5);
    expectAt(g, "jug", 565, 382);
    EXPECT_EQ(opacity(g, "jug"), 255);
    EXPECT_GT(g.node("hintHand")->getNumberOfRunningActions(), 0);

    g.down(home.x, home.y);
    EXPECT_EQ(g.node("hintHand")->getNumberOfRunningActions(), 0);
    EXPECT_FALSE(g.node("hintHand")->isVisible());
    g.move(glass.x, glass.y);
    expectAt(g, "jug", 319, 617);  // the pour has begun
    g.up(glass.x, glass.y);
}

TEST(JuiceDecoration, ChoicesDressTheGlassButTheCardWaitsForTheCamera) {
    Game g({.start = "Juice_S3", .sets = {{"FRUITENO", "2"}, {"JSTRAW", "7"}}});  // 7: the previous visit's straw
    SKIP_WITHOUT_PICTURE(g, "itemButtons[1][2]");
    SKIP_WITHOUT_PICTURE(g, "itemButtons[2][2]");
    pourJuice(g);
    openPanel(g, 2);
    EXPECT_EQ(g.node("glass")->imageName(), "Juice3_GlassBack.png");
    tapItem(g, 2, 4);
    EXPECT_EQ(JSTRAW, 4);
    EXPECT_TRUE(g.node("decorSprites[2]")->isVisible());
    EXPECT_EQ(g.node("decorSprites[2]")->imageName(), "Juice3_use_2_4.png");
    // The straw stands between the glass's back (now drawn by servedGlass) and its front.
    EXPECT_EQ(g.node("glass")->imageName(), "Juice3_GlassBackDummy.png");
    EXPECT_TRUE(g.node("servedGlass")->isVisible());
    EXPECT_EQ(sfx(g, "particle.mp3"), 2);  // the pour's praise and this choice

    tapItem(g, 2, 6);
    EXPECT_EQ(JSTRAW, 6);
    EXPECT_EQ(g.node("decorSprites[2]")->imageName(), "Juice3_use_2_6.png");
    EXPECT_EQ(g.node("photoStraw")->imageName(), "Juice3_use_2_7.png");  // as built at the start
    EXPECT_FALSE(g.node("decorSprites[1]")->isVisible());
    g.run(0.2);
    EXPECT_EQ(sfx(g, "LevelComplete.mp3"), 0);  // the sticker is still missing
}

TEST(JuiceDecoration, EachChoiceWhileNextFliesInStartsTheFlightAgain) {
    Game g(juice());
    SKIP_WITHOUT_PICTURE(g, "itemButtons[1][2]");
    SKIP_WITHOUT_PICTURE(g, "itemButtons[2][2]");
    pourJuice(g);
    openPanel(g, 1);
    tapItem(g, 1, 2);
    openPanel(g, 2);
    tapItem(g, 2, 2);
    EXPECT_EQ(opacity(g, "nextButton"), 254);
    g.run(0.1);
    EXPECT_EQ(sfx(g, "LevelComplete.mp3"), 1);

    g.run(1.0);
    tapItem(g, 2, 4);
    g.run(0.15);
    EXPECT_EQ(sfx(g, "LevelComplete.mp3"), 2);
    // 2.0 s after the first completion the first flight would have ended; the second one is still going.
    g.run(0.9);
    EXPECT_EQ(opacity(g, "nextButton"), 254);
    EXPECT_EQ(opacity(g, "cameraButton"), 254);
    g.run(1.1);
    EXPECT_EQ(opacity(g, "nextButton"), 255);
    EXPECT_EQ(opacity(g, "cameraButton"), 255);
    expectAt(g, "nextButton", 705, 860);
    expectAt(g, "cameraButton", 705, 760);
}

TEST(JuiceDecoration, CameraRefreshesTheCardAndLocksTheScene) {
    Game g(juice());
    SKIP_WITHOUT_PICTURE(g, "itemButtons[1][2]");
    SKIP_WITHOUT_PICTURE(g, "itemButtons[2][2]");
    decorate(g);
    tapItem(g, 2, 4);  // after completion: does not start the completion again, Next is enabled
    g.run(0.2);
    EXPECT_EQ(sfx(g, "LevelComplete.mp3"), 1);
    ASSERT_EQ(SETTINGTOUCH, 1);

    // A panel on its way down when the camera is tapped does not unlock the row under the card.
    g.tapNode("categoryButtons[1]");
    g.run(0.5);
    g.tapNode("cameraButton");
    EXPECT_EQ(sfx(g, "clock.mp3"), 1);
    EXPECT_EQ(SETTINGTOUCH, 0);
    EXPECT_TRUE(g.node("photoShade")->isVisible());
    EXPECT_EQ(g.node("photoStraw")->imageName(), "Juice3_use_2_4.png");
    EXPECT_EQ(g.node("photoSticker")->imageName(), "Juice3_use_1_2.png");
    for (auto name : {"categoryButtons[1]", "categoryButtons[2]", "nextButton", "cameraButton"})
        EXPECT_EQ(opacity(g, name), 254) << name;
    EXPECT_EQ(g.node("nextButton")->getNumberOfRunningActions(), 0);
    g.run(1.2);
    EXPECT_NEAR(g.node("photoCard")->getScaleX(), 0.7f, 0.01f);
    g.run(3.0);
    EXPECT_EQ(opacity(g, "itemPanels[1]"), 255);
    EXPECT_EQ(opacity(g, "categoryButtons[1]"), 254);
    EXPECT_EQ(opacity(g, "categoryButtons[2]"), 254);
}

TEST(JuiceDecoration, TheCardCatchesNoTouchesAndItsButtonsWaitForTheCamera) {
    Game g(juice());
    SKIP_WITHOUT_PICTURE(g, "itemButtons[1][2]");
    SKIP_WITHOUT_PICTURE(g, "itemButtons[2][2]");
    decorate(g);
    // Before the camera the card is a point at the middle of the screen; its buttons do nothing.
    g.tap(384, 512);
    EXPECT_TRUE(g.events("url.open").empty());
    EXPECT_EQ(g.scene(), "Juice_S3");

    g.tapNode("cameraButton");
    g.run(1.2);
    // The panel left open beneath the card still chooses, and completing again brings the buttons back.
    tapItem(g, 2, 6);
    EXPECT_EQ(JSTRAW, 6);
    EXPECT_EQ(g.node("decorSprites[2]")->imageName(), "Juice3_use_2_6.png");
    g.run(0.15);
    EXPECT_EQ(sfx(g, "LevelComplete.mp3"), 2);
    g.run(2.0);
    EXPECT_EQ(opacity(g, "nextButton"), 255);
    EXPECT_EQ(opacity(g, "cameraButton"), 255);
}

TEST(JuiceDecoration, CardButtons) {
    struct Case {
        const char* button;
        const char* scene;  // empty: the scene stays
        int interstitials;
        bool url;
        bool tapSound;
    };
    const Case cases[] = {
        {"photoNextButton", "Juice_S4", 1, false, true},
        {"photoMenuButton", "LevelScreen", 0, false, true},
        {"photoRateButton", "", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Game g(juice());
        SKIP_WITHOUT_PICTURE(g, "itemButtons[1][2]");
        SKIP_WITHOUT_PICTURE(g, "itemButtons[2][2]");
        decorate(g);
        g.tapNode("cameraButton");
        g.run(1.2);
        int taps = sfx(g, "tap.mp3");
        int ads = count(g.events("ad.show"), "placement", "gameover");
        g.tapNode(c.button);
        g.tapNode(c.button);  // a second press leaves no second time
        g.run(0.3);
        EXPECT_EQ(sfx(g, "tap.mp3") - taps, c.tapSound ? 1 : 0);
        if (c.url) {
            // The two presses ask for one gate; rating can be pressed again once it is answered.
            EXPECT_EQ(g.events("gate.open").size(), 1u);
            EXPECT_TRUE(g.events("url.open").empty());
            ASSERT_TRUE(g.passGate());
            g.tapNode(c.button);
            g.run(0.3);
            ASSERT_TRUE(g.passGate());
        }
        EXPECT_EQ(count(g.events("ad.show"), "placement", "gameover") - ads, c.interstitials);
        EXPECT_EQ(count(g.events("ad.show"), "placement", "rewarded"), 0);
        EXPECT_EQ(g.scene(), *c.scene ? c.scene : "Juice_S3");
        auto urls = g.events("url.open");
        if (c.url) {
            ASSERT_EQ(urls.size(), 2u);  // rating can be pressed again: the scene stays
            EXPECT_EQ(urls[0].value("url", ""), tavolette::settings().storeUrl);
        } else {
            EXPECT_TRUE(urls.empty());
        }
    }
}

// Random taps, drags and second fingers at any moment, over every button of the scene: afterwards the scene can
// still be finished the ordinary way (or it has left through one of its exits).
TEST(JuiceDecoration, RandomTouchesNeitherBreakNorJamTheScene) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Game g(juice());
        SKIP_WITHOUT_PICTURE(g, "itemButtons[1][2]");
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return int(rng() % unsigned(n)); };
        std::vector<std::string> targets = {"jug", "glass", "categoryButtons[1]", "categoryButtons[2]", "nextButton",
                                            "cameraButton", "photoNextButton", "photoRateButton", "servedGlass"};
        for (int c = 1; c <= 2; ++c)
            for (int n = 1; n <= 8; ++n) targets.push_back(idx("itemButtons", c, n));
        // Points on the screen only, and clear of the settings corner.
        auto somewhere = [&]() -> eng::Vec2 {
            eng::Vec2 p = g.centre(targets[pick(int(targets.size()))]);
            if (pick(4) == 0 || p.x < 0 || p.x > 768 || p.y < 0 || p.y > 900)
                return {float(pick(768)), float(pick(900))};
            return p;
        };
        while (g.time() < 60 && g.scene() == "Juice_S3") {
            eng::Vec2 a = somewhere(), b = somewhere();
            switch (pick(4)) {
                case 0: g.tap(a.x, a.y); break;
                case 1:
                    if (pick(3) == 0) a = g.centre("jug");
                    g.drag(a.x, a.y, b.x, b.y, 0.05 + pick(40) / 60.0);
                    break;
                case 2:  // a second finger comes and goes while the first one moves
                    g.down(a.x, a.y, 0);
                    g.down(b.x, b.y, 1);
                    g.move(b.x, b.y, 0);
                    g.up(a.x, a.y, 1);
                    g.up(b.x, b.y, 0);
                    break;
                default: g.run(pick(90) / 60.0); break;
            }
        }
        if (g.scene() != "Juice_S3") {
            EXPECT_TRUE(g.scene() == "Juice_S4" || g.scene() == "LevelScreen") << g.scene();
            continue;
        }
        g.run(6.0);  // every running animation has ended
        if (opacity(g, "jug") == 255) {
            eng::Vec2 jug = g.centre("jug"), glass = g.centre("glass");
            g.down(jug.x, jug.y);
            g.move(glass.x, glass.y);
            g.up(glass.x, glass.y);
            g.run(5.3);
        }
        if (!g.node("photoShade")->isVisible()) {
            openPanel(g, 1);
            tapItem(g, 1, 2);
            openPanel(g, 2);
            tapItem(g, 2, 2);
            g.run(2.2);
            g.tapNode("nextButton");
        } else {
            g.tapNode("photoNextButton");
        }
        g.run(0.3);
        EXPECT_EQ(g.scene(), "Juice_S4");
    }
}
