// The two slices on a plate of the egg toast lie one over the other, each as big as where it is cut and fried:
// a finger takes the slice it lands on and never the other one, whether the slice is the upper one or, once
// that is gone, the lower one; on the lower slice's uncovered edge while the upper one is still there it takes
// the upper one, which comes first.
#include <gtest/gtest.h>

#include <memory>

#include "Harness.h"

using tavolette::test::Game;
using tavolette::test::GameOptions;

namespace {

// Touches (x, y) and lifts the finger at once; returns whether the touch took a slice (the plate busy).
bool takes(Game& g, float x, float y) {
    g.down(x, y);
    const bool taken = g.node("breadPlate")->getOpacity() == 254;
    g.up(x, y);
    g.run(0.6);  // a slice taken goes home and the plate is ready again
    return taken;
}

// A finger down at `at` takes the left slice: the plate is busy, and moved on, the left slice follows the
// finger while the right one stays at `rightX`. The finger lifts and the slice goes home.
void expectLeftSliceTaken(Game& g, eng::Vec2 at, float rightX) {
    g.down(at.x, at.y);
    EXPECT_EQ(g.node("breadPlate")->getOpacity(), 254);
    g.move(at.x + 20, at.y - 20);
    EXPECT_NEAR(g.centre("plateBreadLeft").x, at.x + 20, 1);
    EXPECT_NEAR(g.centre("plateBreadRight").x, rightX, 1);
    g.up(at.x + 20, at.y - 20);
    g.run(0.6);
}

void checkStack(Game& g) {
    ASSERT_EQ(g.node("breadPlate")->getOpacity(), 255);
    const eng::Rect left = g.node("plateBreadLeft")->getWorldBoundingBox();
    const eng::Rect right = g.node("plateBreadRight")->getWorldBoundingBox();
    const eng::Vec2 l = g.centre("plateBreadLeft"), r = g.centre("plateBreadRight");
    // The slices are drawn 120 wide about their centres, the right one 58 to the right of the left one.
    EXPECT_NEAR(left.size.width, 200, 1);
    EXPECT_NEAR(r.x - l.x, 58, 1);
    // On the right slice's uncovered edge: it is under the left one and not next, so the left one comes.
    expectLeftSliceTaken(g, {r.x + 45, r.y}, r.x);
    // Beside the slices' drawn part, inside their pictures' boxes: nothing.
    EXPECT_FALSE(takes(g, l.x - 75, l.y));
    EXPECT_TRUE(right.containsPoint({r.x + 45, r.y}) && left.containsPoint({l.x - 75, l.y}));
    // On the plate's rim below both slices: nothing either; the plate is not a slice.
    const eng::Rect plate = g.node("breadPlate")->getWorldBoundingBox();
    const eng::Vec2 rim{plate.midX(), plate.minY() + 5};
    ASSERT_LT(rim.y, std::min(l.y, r.y) - 119 / 2.0f);
    EXPECT_FALSE(takes(g, rim.x, rim.y));
    // On the left slice where it covers the right one: the left slice.
    expectLeftSliceTaken(g, {l.x + 40, l.y}, r.x);
}

}  // namespace

TEST(EggToastSliceStack, CuttingTakesTheSliceTheFingerLandsOn) {
    auto g = std::make_unique<Game>(GameOptions{.start = "EggToast_S1"});
    g->run(3.3);
    checkStack(*g);

    // The left slice cut and delivered: now the right one, also where the left one lay over it.
    const eng::Vec2 r = g->centre("plateBreadRight");
    g->dragNode("plateBreadLeft", "workBread", 0.3);
    g->run(2.7);
    g->dragNode("mould", "workBread", 0.1);
    g->run(4.1 + 2.7);
    g->dragNode("workBread", "readyPlate", 0.3);
    g->run(0.2);
    ASSERT_EQ(g->node("breadPlate")->getOpacity(), 255);
    EXPECT_TRUE(takes(*g, r.x - 50, r.y));
}

TEST(EggToastSliceStack, FryingTakesTheSliceTheFingerLandsOn) {
    auto g = std::make_unique<Game>(GameOptions{.start = "EggToast_S2"});
    g->run(2.7);
    g->tapNode("stoveKnob");
    g->run(1.3);
    g->dragNode("butterPlate", "panZone", 0.3);
    g->run(10.35 + 3.3);
    checkStack(*g);
}
