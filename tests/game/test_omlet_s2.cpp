// The omelette frying stage: no hint before the stove is on, the oil, the egg bowl that pours and leaves, the
// flip that shows the folded omelette, the serve onto the plate in order, the stove off and Next without an ad.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "Harness.h"

using tavolette::test::Game;
using tavolette::test::GameOptions;
using tavolette::test::count;
using tavolette::test::sfx;

namespace {

bool at(eng::Node* n, float x, float y) {
    return n && std::abs(n->getPositionX() - x) < 0.01f && std::abs(n->getPositionY() - y) < 0.01f;
}

int opacity(Game& g, const std::string& name) { return g.node(name)->getOpacity(); }

bool ready(Game& g, const std::string& name, int marker = 255) {
    for (double t = 0; t < 30; t += 1.0 / 60) {
        if (opacity(g, name) == marker) return true;
        g.frames(1);
    }
    return false;
}

// Down on the thing, one move straight onto the pan (the drop), up.
void dropInPan(Game& g, const std::string& name) {
    const eng::Vec2 from = g.centre(name), pan = g.centre("panZone");
    g.down(from.x, from.y);
    g.move(pan.x, pan.y);
    g.up(pan.x, pan.y);
}

// Whether `upper` is drawn over `lower`, both children of the running scene (children are kept in draw order).
bool drawnOver(Game& g, const std::string& upper, const std::string& lower) {
    int up = -1, low = -1, i = 0;
    for (const auto& child : g.node(upper)->getParent()->getChildren()) {
        if (child->getName() == upper) up = i;
        if (child->getName() == lower) low = i;
        ++i;
    }
    return up >= 0 && low >= 0 && up > low;
}

std::unique_ptr<Game> startOmletS2() { return std::make_unique<Game>(GameOptions{.start = "Omlet_S2"}); }

// Stove on, oil in, eggs poured: the omelette fries until the flip spatula is ready.
void upToTheFlip(Game& g) {
    ASSERT_TRUE(ready(g, "stoveKnob"));
    g.tapNode("stoveKnob");
    ASSERT_TRUE(ready(g, "oilBottle"));
    dropInPan(g, "oilBottle");
    ASSERT_TRUE(ready(g, "eggBowl"));
    dropInPan(g, "eggBowl");
    ASSERT_TRUE(ready(g, "flipSpatula"));
}

}  // namespace

TEST(OmeletteFrying, NoHintBeforeTheStoveIsOnAndTheSwitchIsReadyAfterThePanHasSettled) {
    auto g = startOmletS2();
    g->run(2.7);
    EXPECT_EQ(opacity(*g, "stoveKnob"), 254);  // landed at 2.6 s, ready 0.2 s later
    EXPECT_TRUE(at(g->node("hintHand"), 12705, 510));  // still parked, nothing pointed at
    EXPECT_EQ(g->node("hintHand")->getNumberOfRunningActions(), 0);
    EXPECT_FLOAT_EQ(g->node("panZone")->getScaleX(), 4.0f);
    g->run(0.15);
    EXPECT_EQ(opacity(*g, "stoveKnob"), 255);
    EXPECT_TRUE(at(g->node("tapHand"), 450, 246));
    g->tapNode("stoveKnob");
    EXPECT_TRUE(g->node("stoveGlow")->isVisible());
    ASSERT_TRUE(ready(*g, "oilBottle"));
    EXPECT_EQ(sfx(*g, "Add oil to pan.mp3"), 1);
    EXPECT_GT(g->node("hintHand")->getNumberOfRunningActions(), 0);

    // Let go early, the bottle comes back and the hint starts again.
    g->drag(581, 698, 700, 820, 0.2);
    g->run(0.55);
    EXPECT_TRUE(at(g->node("oilBottle"), 581, 698));
    EXPECT_EQ(opacity(*g, "oilBottle"), 255);
    EXPECT_GT(g->node("hintHand")->getNumberOfRunningActions(), 0);

    dropInPan(*g, "oilBottle");
    const float tipX = g->node("panOil")->getPositionX() + 90;
    EXPECT_TRUE(at(g->node("oilBottle"), tipX, 658));
    g->run(0.4);
    ASSERT_GE(g->events("sfx.play").size(), 1u);
    EXPECT_EQ(sfx(*g, "snd_Oil.mp3"), 1);
    EXPECT_FALSE(tavolette::test::stoppedById(*g, "snd_Oil.mp3"));
    g->run(5.0);
    EXPECT_TRUE(tavolette::test::stoppedById(*g, "snd_Oil.mp3"));  // the looped pour stops after 5 s, alone
    EXPECT_TRUE(g->events("sfx.stopall").empty());
}

TEST(OmeletteFrying, TheEggBowlPoursAndLeavesForGood) {
    auto g = startOmletS2();
    ASSERT_TRUE(ready(*g, "stoveKnob"));
    g->tapNode("stoveKnob");
    ASSERT_TRUE(ready(*g, "oilBottle"));
    dropInPan(*g, "oilBottle");
    ASSERT_TRUE(ready(*g, "eggBowl"));
    EXPECT_TRUE(at(g->node("eggBowl"), 581, 698));
    EXPECT_EQ(sfx(*g, "Pour\u00A0batter\u00A0into the\u00A0pan.mp3"), 1);
    EXPECT_GT(g->node("hintHand")->getNumberOfRunningActions(), 0);

    dropInPan(*g, "eggBowl");
    EXPECT_TRUE(at(g->node("eggBowl"), 465, 618));
    g->run(8.0);
    EXPECT_TRUE(at(g->node("eggBowl"), 2465, 618));
    EXPECT_NEAR(g->node("bowlEggMix")->getScaleX(), 0.85f, 1e-4);
    EXPECT_TRUE(g->node("bubbles")->isVisible());
    g->run(10);
    EXPECT_TRUE(at(g->node("eggBowl"), 2465, 618));
    EXPECT_EQ(opacity(*g, "eggBowl"), 254);
    EXPECT_EQ(g->node("panOmelette")->imageName(), "Omlet2_pan_omlette_ani3.png");
}

TEST(OmeletteFrying, TheFlipShowsTheFoldedOmeletteThatTheSpatulaCarriesToThePlate) {
    auto g = startOmletS2();
    upToTheFlip(*g);
    EXPECT_TRUE(at(g->node("flipSpatula"), 581, 659));
    dropInPan(*g, "flipSpatula");
    g->run(1.05);  // in the air
    EXPECT_NE(g->node("panOmelette")->imageName(), "Omlet2_pan_omlette_ani6.png");
    g->run(1.0);
    EXPECT_EQ(g->node("panOmelette")->imageName(), "Omlet2_pan_omlette_ani6.png");
    g->run(1.3);
    EXPECT_TRUE(at(g->node("panOmelette"), 397, 437));  // back where it fried
    EXPECT_FLOAT_EQ(g->node("panOmelette")->getRotation(), 0);

    ASSERT_TRUE(ready(*g, "serveSpatula"));
    EXPECT_EQ(g->node("spatulaOmelette")->imageName(), "Omlet2_pan_omlette_ani6.png");
    dropInPan(*g, "serveSpatula");
    g->run(0.9);  // the spatula slides under it
    EXPECT_TRUE(g->node("panOmelette")->isVisible());
    EXPECT_FALSE(g->node("spatulaOmelette")->isVisible());
    g->run(0.2);  // on the spatula
    EXPECT_FALSE(g->node("panOmelette")->isVisible());
    EXPECT_TRUE(g->node("spatulaOmelette")->isVisible());
    EXPECT_TRUE(at(g->node("servingPlate"), 581, 659));
    EXPECT_FALSE(g->node("plateOmelette")->isVisible());
    // Carried at the plate's own z-order, the omelette comes down onto the plate, not under its rim.
    EXPECT_EQ(g->node("serveSpatula")->getLocalZOrder(), g->node("servingPlate")->getLocalZOrder());
    EXPECT_TRUE(drawnOver(*g, "serveSpatula", "servingPlate"));
    const int items = sfx(*g, "pick_up_item.mp3");
    g->run(1.6);  // on the plate
    EXPECT_FALSE(g->node("spatulaOmelette")->isVisible());
    EXPECT_TRUE(g->node("plateOmelette")->isVisible());
    EXPECT_EQ(sfx(*g, "pick_up_item.mp3"), items + 1);
    EXPECT_EQ(opacity(*g, "stoveKnob"), 254);
    g->run(2.5);
    EXPECT_TRUE(at(g->node("serveSpatula"), 2581, 659));
    EXPECT_EQ(opacity(*g, "stoveKnob"), 253);
    EXPECT_TRUE(at(g->node("tapHand"), 450, 246));
    EXPECT_TRUE(at(g->node("nextButton"), 2705, 860));

    g->tapNode("stoveKnob");
    EXPECT_FALSE(g->node("bubbles")->isVisible());
    EXPECT_FALSE(g->node("stoveFlame")->isVisible());
    g->run(2.4);
    EXPECT_EQ(sfx(*g, "LevelComplete.mp3"), 1);
    EXPECT_TRUE(at(g->node("levelParticle"), 384, 512));
    EXPECT_EQ(g->node("levelParticle")->getLocalZOrder(), 900);  // under the settings overlay
    EXPECT_TRUE(at(g->node("nextButton"), 705, 860));
    g->tapNode("nextButton");
    g->run(1.5);
    EXPECT_EQ(g->scene(), "Omlet_S3");
    EXPECT_EQ(count(g->events("ad.show"), "placement", "gameover"), 0);
    EXPECT_EQ(count(g->events("ad.show"), "placement", "rewarded"), 0);
}
