// The egg toast's bread cutting: the slices off their plate by the probe's overlap, the mould and the holed
// slice by the finger itself, the slice locked while the disc slides away, the z-orders and the way on.
#include <gtest/gtest.h>

#include <cmath>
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

// The stage with the bread plate arrived and ready.
std::unique_ptr<Game> startS1() {
    auto g = std::make_unique<Game>(GameOptions{.start = "EggToast_S1"});
    g->run(3.3);
    return g;
}

// Carries the plate's next slice to just below the work place: the finger stays outside the work place's box,
// the probe square under it overlaps the box.
void laySlice(Game& g, const std::string& slice) {
    eng::Rect work = g.node("workBread")->getWorldBoundingBox();
    eng::Vec2 from = g.centre(slice);
    g.down(from.x, from.y);
    g.move(work.midX(), work.minY() - 30);
    g.up(work.midX(), work.minY() - 30);
}

// Mould onto the slice (it must have arrived), then the 4.0 s of cutting.
void cutSlice(Game& g) {
    g.dragNode("mould", "workBread", 0.1);
    g.run(4.1);
}

// One slice from the plate to the ready plate; returns with the ready plate arrived.
void oneSlice(Game& g, const std::string& slice) {
    laySlice(g, slice);
    g.run(2.7);
    cutSlice(g);
    g.run(2.7);
    g.dragNode("workBread", "readyPlate", 0.3);
}

}  // namespace

TEST(EggToastCutting, TheSliceDropsByTheProbesOverlapWhileTheFingerIsOutsideTheWorkPlace) {
    auto g = std::make_unique<Game>(GameOptions{.start = "EggToast_S1"});
    g->run(3.1);
    EXPECT_EQ(g->node("breadPlate")->getOpacity(), 254);  // still coming in
    g->run(0.2);
    EXPECT_TRUE(at(g->node("breadPlate"), 215, 650));
    ASSERT_EQ(g->node("breadPlate")->getOpacity(), 255);
    EXPECT_EQ(sfx(*g, "pick_up_item.mp3"), 0);
    g->run(0.35);
    EXPECT_EQ(sfx(*g, "pick_up_item.mp3"), 1);

    eng::Rect work = g->node("workBread")->getWorldBoundingBox();
    eng::Vec2 from = g->centre("plateBreadLeft");
    // Far from the work place: the slice follows the finger, and lifting it sends it home.
    g->down(from.x, from.y);
    EXPECT_EQ(g->node("breadPlate")->getLocalZOrder(), 100);
    g->move(work.midX(), work.minY() - 60);
    EXPECT_EQ(g->node("workBread")->getOpacity(), 0);
    g->up(work.midX(), work.minY() - 60);
    g->run(0.6);
    EXPECT_TRUE(at(g->node("plateBreadLeft"), 150, 176));
    EXPECT_EQ(g->node("breadPlate")->getOpacity(), 255);
    EXPECT_EQ(g->node("breadPlate")->getLocalZOrder(), 3);

    // 30 below the box: the finger is outside, the probe under it overlaps; the slice is laid at once.
    g->down(from.x, from.y);
    g->move(work.midX(), work.minY() - 30);
    EXPECT_FALSE(work.containsPoint({work.midX(), work.minY() - 30}));
    EXPECT_EQ(g->node("workBread")->getOpacity(), 254);
    EXPECT_EQ(g->node("workBread")->getLocalZOrder(), 3);
    EXPECT_TRUE(at(g->node("plateBreadLeft"), 10000, 10000));
    EXPECT_GT(g->node("touchProbe")->getPositionX(), 9000);
    g->up(work.midX(), work.minY() - 30);

    // The plate stays locked while a slice is on the work place: neither slice can be taken.
    eng::Vec2 right = g->centre("plateBreadRight");
    g->drag(right.x, right.y, 300, 800, 0.2);
    EXPECT_TRUE(at(g->node("plateBreadRight"), 278, 156));
    EXPECT_EQ(g->node("breadPlate")->getOpacity(), 254);
}

TEST(EggToastCutting, TheMouldCutsOnlyWithTheFingerInsideTheSliceAndTheSliceWaitsForTheDisc) {
    auto g = startS1();
    laySlice(*g, "plateBreadLeft");
    g->run(2.5);
    EXPECT_EQ(g->node("mould")->getOpacity(), 254);
    g->run(0.2);
    ASSERT_EQ(g->node("mould")->getOpacity(), 255);
    EXPECT_TRUE(at(g->node("mould"), 637, 370));

    // Carried just above the slice the mould covers it, but the finger is outside: back home, z-order again.
    eng::Rect work = g->node("workBread")->getWorldBoundingBox();
    g->down(637, 370);
    EXPECT_EQ(g->node("mould")->getLocalZOrder(), 10000);
    g->move(work.midX(), work.maxY() + 2);
    g->up(work.midX(), work.maxY() + 2);
    EXPECT_FALSE(g->node("breadCutout")->isVisible());
    g->run(0.6);
    EXPECT_TRUE(at(g->node("mould"), 637, 370));
    EXPECT_EQ(g->node("mould")->getOpacity(), 255);
    EXPECT_EQ(g->node("mould")->getLocalZOrder(), 3);

    // On the slice's top edge: it cuts, and stays above everything while it presses and leaves.
    g->down(637, 370);
    g->move(work.midX(), work.maxY());
    g->up(work.midX(), work.maxY());
    g->run(0.5);  // pressing on the slice
    EXPECT_NEAR(g->node("mould")->getPositionX(), 367, 0.01);
    EXPECT_NEAR(g->node("mould")->getPositionY(), 367, 5.01);
    EXPECT_EQ(g->node("mould")->getLocalZOrder(), 10000);
    g->run(1.7);
    EXPECT_TRUE(at(g->node("mould"), 1637, 370));
    EXPECT_EQ(g->node("mould")->getLocalZOrder(), 10000);
    EXPECT_EQ(g->node("workBread")->imageName(), "EggToast1_hole_bread.png");
    EXPECT_TRUE(g->node("breadCutout")->isVisible());

    // Until the disc has slid away (4.0 s after the drop) the holed slice cannot be taken.
    g->run(1.6);  // 3.8 s after the drop
    EXPECT_EQ(g->node("workBread")->getOpacity(), 254);
    g->drag(367, 367, 500, 700, 0.1);  // ends about 3.95 s after the drop
    EXPECT_TRUE(at(g->node("workBread"), 367, 367));
    g->run(0.1);
    EXPECT_EQ(g->node("workBread")->getOpacity(), 255);
    EXPECT_NEAR(g->node("breadCutout")->getPositionX(), 367 + 2500, 0.01);

    // The ready plate comes; the holed slice drops only when the finger itself is on it.
    g->run(2.7);
    EXPECT_TRUE(at(g->node("readyPlate"), 517, 650));
    eng::Rect plate = g->node("readyPlate")->getWorldBoundingBox();
    g->drag(367, 367, plate.minX() - 5, plate.midY(), 0.2);
    g->run(0.6);
    EXPECT_TRUE(at(g->node("workBread"), 367, 367));
    EXPECT_EQ(g->node("workBread")->getOpacity(), 255);
    g->drag(367, 367, plate.minX() + 2, plate.midY(), 0.2);
    EXPECT_TRUE(at(g->node("workBread"), 367, 367));
    EXPECT_EQ(g->node("workBread")->getOpacity(), 0);
    EXPECT_TRUE(g->node("readyBreadLeft")->isVisible());
    EXPECT_EQ(g->node("workBread")->imageName(), "EggToast1_bread.png");
    EXPECT_EQ(g->node("breadPlate")->getOpacity(), 255);
    EXPECT_EQ(g->node("plateBreadRight")->getOpacity(), 255);
}

TEST(EggToastCutting, BothSlicesThenNextAsksForOneInterstitialAndOpensTheFrying) {
    auto g = startS1();
    oneSlice(*g, "plateBreadLeft");
    ASSERT_TRUE(g->node("readyBreadLeft")->isVisible());
    // The right slice now; the left one has left the plate for good. The ready plate is already there, so the
    // holed slice goes onto it as soon as the disc has gone, and no hint comes back over the finished stage.
    laySlice(*g, "plateBreadRight");
    g->run(2.7);
    cutSlice(*g);
    g->dragNode("workBread", "readyPlate", 0.3);
    g->run(2.5);
    EXPECT_EQ(g->node("hintHand")->getNumberOfRunningActions(), 0);
    EXPECT_FALSE(g->node("hintHand")->isVisible());
    EXPECT_TRUE(at(g->node("plateBreadRight"), 10000, 10000));
    EXPECT_TRUE(g->node("readyBreadRight")->isVisible());
    EXPECT_EQ(sfx(*g, "LevelComplete.mp3"), 1);
    ASSERT_NE(g->node("levelParticle"), nullptr);
    EXPECT_EQ(g->node("levelParticle")->getLocalZOrder(), 900);  // under the settings overlay
    g->run(0.1);
    EXPECT_TRUE(at(g->node("nextButton"), 705, 860));

    // A double tap bounces twice and leaves once, with one interstitial.
    EXPECT_EQ(count(g->events("ad.show"), "placement", "gameover"), 0);
    g->tapNode("nextButton");
    g->run(0.05);
    g->tapNode("nextButton");
    g->run(0.4);
    EXPECT_EQ(sfx(*g, "tap.mp3"), 2);
    EXPECT_EQ(count(g->events("ad.show"), "placement", "gameover"), 1);
    g->run(1.2);
    EXPECT_EQ(g->scene(), "EggToast_S2");
    EXPECT_EQ(count(g->events("ad.show"), "placement", "gameover"), 1);
    EXPECT_TRUE(g->events("scene.missing").empty());
}
