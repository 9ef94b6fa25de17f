// The bacon and ham cooking stage: the stove's switch, the plate of strips, frying all three at once, the two
// pairs of tongs and their second job, the ham slices in turn, tongs left in the air, and the way on.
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

int opacity(Game& g, const std::string& name) {
    auto* n = g.node(name);
    return n ? n->getOpacity() : -1;
}

bool shown(Game& g, const std::string& name) {
    auto* n = g.node(name);
    return n && n->isVisible();
}

std::string picture(Game& g, const std::string& name) {
    auto* n = g.node(name);
    return n ? n->imageName() : "";
}

std::string nth(const std::string& field, int k) { return field + "[" + std::to_string(k) + "]"; }

std::unique_ptr<Game> startBaconHam() { return std::make_unique<Game>(GameOptions{.start = "BaconHam_S1"}); }

// The stove on and the oil in: the plate of strips is ready.
void upToTheBacon(Game& g) {
    g.run(2.7);
    g.tapNode("stoveKnob");
    g.run(2.6);
    g.dragNode("oilBottle", "panZone", 0.2);
    g.run(10.3);
}

void layStrip(Game& g) { g.dragNode("baconPlate", "panZone", 0.2); }

void waitForMarker(Game& g, const std::string& name, int marker) {
    ASSERT_TRUE(runUntil(g, [&] { return opacity(g, name) == marker; }, 12)) << name << " never became " << marker;
}

// Three strips in, fried, flipped and served: the ham plate is ready.
void upToTheHam(Game& g) {
    upToTheBacon(g);
    for (int k = 0; k < 3; ++k) layStrip(g);
    for (int k = 0; k < 3; ++k) {
        waitForMarker(g, "flipTongs", 255);
        g.dragNode("flipTongs", "panZone", 0.1);
    }
    for (int k = 0; k < 3; ++k) {
        waitForMarker(g, "serveTongs", 255);
        g.dragNode("serveTongs", "panZone", 0.1);
    }
    waitForMarker(g, "hamPlate", 255);
}

// One slice from the plate to its serving plate.
void cookSlice(Game& g) {
    waitForMarker(g, "hamPlate", 255);
    g.dragNode("hamPlate", "panZone", 0.2);
    waitForMarker(g, "flipTongs", 253);
    g.dragNode("flipTongs", "panZone", 0.1);
    waitForMarker(g, "serveTongs", 253);
    g.dragNode("serveTongs", "panZone", 0.1);
    g.run(5.1);
}

}  // namespace

TEST(BaconHamFrying, TheSwitchWorksOnlyOnceThePanHasArrivedThenTheOilPoursOverThePan) {
    auto g = startBaconHam();
    g->run(2.0);
    g->tapNode("stoveKnob");
    EXPECT_EQ(picture(*g, "stoveKnob"), "Omlet2_stove_btn_off.png");
    EXPECT_FALSE(shown(*g, "stoveGlow"));
    EXPECT_EQ(sfx(*g, "pick_up_tool.mp3"), 0);
    EXPECT_EQ(sfx(*g, "pick_up_item.mp3"), 0);
    g->run(0.15);
    EXPECT_EQ(sfx(*g, "pick_up_item.mp3"), 1);  // at 2.1 s, as the pan slides in

    g->run(0.5);
    EXPECT_TRUE(at(g->node("panBack"), 290, 447));
    EXPECT_EQ(opacity(*g, "stoveKnob"), 255);
    g->tapNode("stoveKnob");
    EXPECT_EQ(picture(*g, "stoveKnob"), "Omlet2_stove_btn_on.png");
    EXPECT_EQ(opacity(*g, "stoveKnob"), 254);
    EXPECT_TRUE(shown(*g, "stoveGlow"));
    EXPECT_TRUE(shown(*g, "stoveFlame"));
    EXPECT_TRUE(at(g->node("tapHand"), 10000, 10000));

    g->run(2.45);
    EXPECT_EQ(opacity(*g, "oilBottle"), 254);
    g->run(0.1);
    EXPECT_TRUE(at(g->node("oilBottle"), 581, 698));
    EXPECT_EQ(opacity(*g, "oilBottle"), 255);
    EXPECT_EQ(sfx(*g, "Add oil to pan.mp3"), 1);
    g->tapNode("stoveKnob");  // on and cooking: a tap changes nothing
    EXPECT_EQ(picture(*g, "stoveKnob"), "Omlet2_stove_btn_on.png");

    // Let go away from the pan, the bottle goes back; over the pan it pours for 5 s and leaves.
    const eng::Vec2 bottle = g->centre("oilBottle");
    g->down(bottle.x, bottle.y);
    g->move(680, 900);
    EXPECT_EQ(g->node("oilBottle")->getLocalZOrder(), 100);
    g->up(680, 900);
    g->run(0.55);
    EXPECT_TRUE(at(g->node("oilBottle"), 581, 698));
    EXPECT_EQ(g->node("oilBottle")->getLocalZOrder(), 20);
    EXPECT_EQ(opacity(*g, "oilBottle"), 255);
    const eng::Vec2 pan = g->centre("panZone");
    g->down(bottle.x, bottle.y);
    g->move(pan.x, pan.y);  // poured at once, before the finger is lifted
    g->up(pan.x, pan.y);
    g->run(0.3);
    auto plays = g->events("sfx.play");
    ASSERT_FALSE(plays.empty());
    EXPECT_EQ(plays.back()["file"], "snd_Oil.mp3");
    EXPECT_EQ(plays.back()["loop"], true);
    const auto oil = plays.back()["id"];
    const size_t stops = g->events("sfx.stop").size();
    g->run(4.9);
    EXPECT_EQ(g->events("sfx.stop").size(), stops);
    g->run(0.1);
    // The pour's end stops its own loop, nothing else.
    ASSERT_EQ(g->events("sfx.stop").size(), stops + 1);
    EXPECT_EQ(g->events("sfx.stop").back()["id"], oil);
    EXPECT_TRUE(g->events("sfx.stopall").empty());
    EXPECT_FLOAT_EQ(g->node("panOil")->getScaleX(), 1.0f);
    EXPECT_EQ(sfx(*g, "particle.mp3"), 1);
    g->run(2.35);
    EXPECT_TRUE(at(g->node("oilBottle"), 2461, 678));
    EXPECT_EQ(opacity(*g, "baconPlate"), 254);
}

TEST(BaconHamFrying, StripsComeOffThePlateOneByOneOnlyWhileItIsReady) {
    auto g = startBaconHam();
    g->run(2.7);
    g->tapNode("stoveKnob");
    g->run(2.6);
    g->dragNode("oilBottle", "panZone", 0.2);
    g->run(8.0);
    g->runUntilSeen("baconPlate", 2.4);
    g->tapWhereSeen("baconPlate");  // on its way in: ignored
    EXPECT_TRUE(shown(*g, "plateBacon[1]"));
    g->run(2.4);
    ASSERT_EQ(opacity(*g, "baconPlate"), 255);

    // Taken and let go away from the pan: the strip goes back to the plate and shows there again.
    const eng::Vec2 plate = g->centre("baconPlate");
    g->down(plate.x, plate.y + 40);
    EXPECT_FALSE(shown(*g, "plateBacon[1]"));
    EXPECT_TRUE(shown(*g, "plateBacon[2]"));
    EXPECT_EQ(opacity(*g, "baconPlate"), 254);
    EXPECT_TRUE(at(g->node("flyingBacon"), plate.x, plate.y + 40));
    g->move(150, 900);
    g->down(plate.x, plate.y, 1);  // a second finger on the busy plate takes nothing
    g->up(plate.x, plate.y, 1);
    EXPECT_TRUE(shown(*g, "plateBacon[2]"));
    g->up(150, 900);
    g->run(0.3);
    EXPECT_FALSE(shown(*g, "plateBacon[1]"));
    g->run(0.3);
    EXPECT_TRUE(at(g->node("flyingBacon"), 10000, 10000));
    EXPECT_TRUE(shown(*g, "plateBacon[1]"));
    EXPECT_EQ(opacity(*g, "baconPlate"), 255);

    // Into the pan: each strip waits there raw until the third is in.
    layStrip(*g);
    EXPECT_TRUE(shown(*g, "panBacon[1]"));
    EXPECT_FALSE(shown(*g, "plateBacon[1]"));
    EXPECT_EQ(opacity(*g, "baconPlate"), 255);
    g->run(4.0);
    layStrip(*g);
    EXPECT_FALSE(shown(*g, "plateBacon[2]"));
    EXPECT_TRUE(shown(*g, "panBacon[2]"));
    EXPECT_EQ(picture(*g, "panBacon[1]"), "BH_bacon_ani1.png");
    EXPECT_TRUE(at(g->node("panBacon[1]"), 107.5f, 47));
    const int sizzles = sfx(*g, "snd_fry.mp3");
    EXPECT_EQ(sizzles, 0);

    layStrip(*g);
    EXPECT_FALSE(shown(*g, "plateBacon[3]"));
    EXPECT_EQ(opacity(*g, "baconPlate"), 254);
    g->tapNode("baconPlate");  // nothing left to take
    EXPECT_TRUE(at(g->node("flyingBacon"), 10000, 10000));
    g->run(3.1);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(picture(*g, nth("panBacon", k)), "BH_bacon_ani2.png") << k;
    g->run(1.0);
    EXPECT_TRUE(at(g->node("baconPlate"), -1170, 659));
    g->run(5.0);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(picture(*g, nth("panBacon", k)), "BH_bacon_ani4.png") << k;
    // Thirteen sizzles, two of them in one frame, which sound as one.
    EXPECT_EQ(sfx(*g, "snd_fry.mp3"), 12);
    EXPECT_TRUE(at(g->node("panBacon[2]"), 107.5f, 82));  // the jiggles come back to where they began
    EXPECT_EQ(opacity(*g, "flipTongs"), 254);
    g->run(0.75);
    EXPECT_TRUE(at(g->node("flipTongs"), 438, 528));
    EXPECT_EQ(opacity(*g, "flipTongs"), 255);
}

TEST(BaconHamFrying, TheTongsFlipEachStripInTurnThenServeThemWithoutAHint) {
    auto g = startBaconHam();
    upToTheBacon(*g);
    for (int k = 0; k < 3; ++k) layStrip(*g);
    waitForMarker(*g, "flipTongs", 255);

    // Let go away from the pan, the tongs of the bacon go back and are ready again.
    const eng::Vec2 tongs = g->centre("flipTongs");
    g->down(tongs.x, tongs.y);
    g->move(700, 950);
    EXPECT_EQ(g->node("flipTongs")->getLocalZOrder(), 13);
    g->up(700, 950);
    g->run(0.55);
    EXPECT_TRUE(at(g->node("flipTongs"), 438, 528));
    EXPECT_EQ(opacity(*g, "flipTongs"), 255);
    EXPECT_EQ(g->node("flipTongs")->getLocalZOrder(), 200);

    for (int k = 1; k <= 3; ++k) {
        waitForMarker(*g, "flipTongs", 255);
        g->dragNode("flipTongs", "panZone", 0.1);
        EXPECT_FALSE(shown(*g, nth("panBacon", k))) << k;
        EXPECT_TRUE(shown(*g, "flipTongsBacon"));
        // Each strip is lifted fried side up, as it lay in the pan, and shows its other side once turned.
        EXPECT_EQ(picture(*g, "flipTongsBacon"), "BH_bacon_ani4.png") << k;
        EXPECT_FALSE(shown(*g, "hintHand"));
        g->run(1.0);
        EXPECT_EQ(picture(*g, "flipTongsBacon"), "BH_bacon_ani2.png") << k;
        g->run(0.95);
        EXPECT_TRUE(shown(*g, nth("panBacon", k))) << k;
    }
    g->run(0.2);
    EXPECT_EQ(opacity(*g, "serveTongs"), 254);
    g->run(2.0);
    EXPECT_TRUE(at(g->node("flipTongs"), 2438, 508));

    for (int k = 1; k <= 3; ++k) {
        waitForMarker(*g, "serveTongs", 255);
        g->dragNode("serveTongs", "panZone", 0.1);
        g->run(1.1);
        EXPECT_FALSE(shown(*g, nth("panBacon", k))) << k;
        EXPECT_TRUE(shown(*g, "serveTongsBacon"));
        g->run(1.4);
        EXPECT_TRUE(shown(*g, nth("servedBacon", k))) << k;
        EXPECT_FALSE(shown(*g, "hintHand"));
    }
    EXPECT_TRUE(at(g->node("baconServingPlate"), 581, 659));
    for (int k = 1; k <= 3; ++k) EXPECT_FALSE(shown(*g, nth("panBacon", k)));
    waitForMarker(*g, "hamPlate", 255);
    EXPECT_TRUE(at(g->node("hamPlate"), 170, 659));
    EXPECT_TRUE(shown(*g, "hintHand"));
    EXPECT_EQ(opacity(*g, "stoveKnob"), 254);
}

TEST(BaconHamFrying, HamSlicesComeInTheirOrderWhereverThePlateIsTouched) {
    auto g = startBaconHam();
    upToTheHam(*g);
    // Each time the finger lands on the slice that should come last.
    for (int k = 1; k <= 3; ++k) {
        waitForMarker(*g, "hamPlate", 255);
        const eng::Vec2 third = g->centre("plateHam[3]");
        const eng::Vec2 pan = g->centre("panZone");
        g->down(third.x, third.y);
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(shown(*g, nth("plateHam", j)), j > k) << k << " " << j;
        g->move(pan.x, pan.y);
        g->up(pan.x, pan.y);
        EXPECT_TRUE(shown(*g, "panHam"));
        EXPECT_EQ(picture(*g, "panHam"), "BH_ham_ani1.png");
        g->run(8.0);
        EXPECT_EQ(picture(*g, "panHam"), "BH_ham_ani4.png");
        EXPECT_EQ(opacity(*g, "stoveKnob"), 254);
        waitForMarker(*g, "flipTongs", 253);
        EXPECT_TRUE(at(g->node("flipTongs"), 438, 508));
        g->dragNode("flipTongs", "panZone", 0.1);
        g->run(3.0);
        EXPECT_TRUE(at(g->node("flipTongs"), 1408, 688));  // gone until the next slice
        waitForMarker(*g, "serveTongs", 253);
        g->tapNode("stoveKnob");
        EXPECT_EQ(picture(*g, "stoveKnob"), "Omlet2_stove_btn_on.png");
        g->dragNode("serveTongs", "panZone", 0.1);
        g->run(2.6);
        EXPECT_TRUE(shown(*g, nth("servedHam", k)));
        g->run(2.5);
        EXPECT_TRUE(at(g->node("serveTongs"), 2581, 659));
        // The hand points from the ham plate to the pan again while slices are left.
        EXPECT_EQ(shown(*g, "hintHand"), k < 3) << k;
    }
    EXPECT_FALSE(shown(*g, "hintHand"));
    EXPECT_EQ(opacity(*g, "stoveKnob"), 253);
    EXPECT_TRUE(at(g->node("tapHand"), 450, 246));
}

TEST(BaconHamFrying, HamTongsLetGoOutsideThePanFollowTheNextMovingFinger) {
    auto g = startBaconHam();
    upToTheHam(*g);
    g->dragNode("hamPlate", "panZone", 0.2);
    // Both pairs of tongs in their second job: let go away from the pan they stay where they are, busy, and
    // jump under the next finger that moves, wherever it started; over the pan they do their job.
    struct Case {
        const char* tongs;
        const char* held;  // what they show once dropped over the pan
    };
    for (const Case c : {Case{"flipTongs", "flipTongsHam"}, Case{"serveTongs", "serveTongsHam"}}) {
        SCOPED_TRACE(c.tongs);
        waitForMarker(*g, c.tongs, 253);
        const eng::Vec2 tongs = g->centre(c.tongs);
        g->down(tongs.x, tongs.y);
        g->move(680, 930);
        g->up(680, 930);
        g->run(1.0);
        EXPECT_TRUE(at(g->node(c.tongs), 680, 930));  // not sent back
        EXPECT_EQ(opacity(*g, c.tongs), 254);
        EXPECT_TRUE(shown(*g, "panHam"));

        g->down(100, 800, 3);
        EXPECT_TRUE(at(g->node(c.tongs), 680, 930));
        g->move(120, 820, 3);
        EXPECT_TRUE(at(g->node(c.tongs), 120, 820));
        EXPECT_FALSE(shown(*g, c.held));
        const eng::Vec2 pan = g->centre("panZone");
        g->move(pan.x, pan.y, 3);
        g->up(pan.x, pan.y, 3);
        g->run(1.05);  // the flip lifts the slice at once; the serving tongs reach it after 1 s
        EXPECT_TRUE(shown(*g, c.held));
        EXPECT_FALSE(shown(*g, "panHam"));
    }
    EXPECT_EQ(picture(*g, "flipTongsHam"), "BH_ham_ani1.png");  // turned over, the raw side up
    g->run(4.0);
    EXPECT_TRUE(shown(*g, "servedHam[1]"));
}

TEST(BaconHamFrying, TheStoveGoesOffAfterTheThirdSliceAndNextLeavesWithoutAnAd) {
    auto g = startBaconHam();
    upToTheHam(*g);
    for (int k = 0; k < 3; ++k) cookSlice(*g);
    ASSERT_EQ(opacity(*g, "stoveKnob"), 253);
    g->tapNode("stoveKnob");
    EXPECT_EQ(picture(*g, "stoveKnob"), "Omlet2_stove_btn_off.png");
    EXPECT_FALSE(shown(*g, "stoveGlow"));
    EXPECT_FALSE(shown(*g, "stoveFlame"));
    EXPECT_FALSE(shown(*g, "bubbles"));
    EXPECT_TRUE(at(g->node("tapHand"), 10000, 10000));
    g->run(0.25);
    EXPECT_EQ(sfx(*g, "LevelComplete.mp3"), 0);
    g->run(0.1);
    EXPECT_EQ(sfx(*g, "LevelComplete.mp3"), 1);
    g->run(2.0);
    EXPECT_TRUE(at(g->node("nextButton"), 705, 860));

    // Two quick presses both bounce; the stage is left once, and never with an ad.
    g->tapNode("nextButton");
    g->tapNode("nextButton");
    EXPECT_EQ(sfx(*g, "tap.mp3"), 2);
    g->run(1.5);
    EXPECT_EQ(g->scene(), "BaconHam_S2");
    EXPECT_EQ(count(g->events("ad.show"), "placement", "gameover"), 0);
    EXPECT_EQ(count(g->events("ad.show"), "placement", "rewarded"), 0);
    EXPECT_EQ(count(g->events("scene.run"), "scene", "BaconHam_S2"), 1);
}
