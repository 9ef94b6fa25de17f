// Everything a child carries and lets go of before it reaches its target: back home it stands in the
// z-order it had before the finger took it (or, for the juice dish's knife, bowl and jugs, stays raised at 100),
// ready again, and the frame shows as much of it as before, neither over what covered it nor under what it covered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CalmPlay.h"
#include "Frame.h"
#include "Harness.h"

using namespace tavolette::test;

namespace {

struct HomeCase {
    const char* scene;
    const char* grip;    // what the finger lands on
    const char* raised;  // what is raised while it is carried (the plate an egg comes off)
    const char* target;  // where it would be dropped: the finger moves away from it
    int ready = 255;
    int zAfter = -1;     // its z-order once home; -1: the one it had before
};

const HomeCase kCases[] = {
    {"Pancake_S1", "flourPacket", "flourPacket", "bowlBack"},
    {"Pancake_S1", "plateEggRight", "eggPlate", "bowlBack"},
    {"Pancake_S1", "stirrer", "stirrer", "bowlBack"},
    {"Omlet_S1", "plateEggA", "eggPlate", "bowlBack"},
    {"Omlet_S1", "pepperShaker", "pepperShaker", "bowlBack"},
    {"Pancake_S2", "oilBottle", "oilBottle", "panZone"},
    {"Pancake_S2", "batterSpoon", "batterSpoon", "panZone", 253},
    {"Pancake_S2", "flipSpatula", "flipSpatula", "panZone"},
    {"Omlet_S2", "eggBowl", "eggBowl", "panZone"},
    {"Omlet_S2", "serveSpatula", "serveSpatula", "panZone"},
    {"EggToast_S1", "breadPlate", "breadPlate", "workBread"},
    {"EggToast_S1", "mould", "mould", "workBread"},
    {"EggToast_S2", "butterPlate", "butterPlate", "panZone"},
    {"EggToast_S2", "plateEggRight", "eggPlate", "panZone"},
    {"EggToast_S2", "spatula", "spatula", "panZone"},
    {"BaconHam_S1", "oilBottle", "oilBottle", "panZone"},
    {"BaconHam_S1", "flipTongs", "flipTongs", "panZone"},
    {"Juice_S1", "knife", "knife", "choppingBoard", 255, 100},
    {"Juice_S2", "bowl", "bowl", "jug", 255, 100},
    {"Juice_S2", "waterJug", "waterJug", "jug", 255, 100},
    {"Juice_S3", "jug", "jug", "glass", 255, 100},
};

// Ready (its marker set) and standing still where a finger can reach it.
bool readyToTake(Game& g, const HomeCase& c) {
    const auto marked = [&] {
        auto* grip = g.node(c.grip);
        auto* raised = g.node(c.raised);
        return grip && raised && raised->getOpacity() == c.ready && (grip == raised || grip->getOpacity() == 255) &&
               onScreen(g.centre(c.grip));
    };
    if (!marked()) return false;
    const eng::Vec2 at = g.centre(c.grip);
    g.frames(1);
    const eng::Vec2 now = g.centre(c.grip);
    return marked() && at.x == now.x && at.y == now.y;
}

class CarriedHome : public ::testing::TestWithParam<HomeCase> {};

TEST_P(CarriedHome, StandsInItsOwnZOrderAgainAndShowsAsBefore) {
    const HomeCase c = GetParam();
    const CalmPlay& play = calmPlays().at(c.scene);
    Game g({.start = c.scene, .sets = play.sets});
    g.frames(1);
    while (g.scene() == c.scene && g.time() < 120 && !readyToTake(g, c)) playOn(g);
    ASSERT_TRUE(readyToTake(g, c)) << c.grip << " never became ready";
    // Nothing else moving in the picture: the hint hand waits out of sight.
    if (auto* hand = g.node("hintHand")) hand->setVisible(false);

    eng::Node* raised = g.node(c.raised);
    eng::Node* grip = g.node(c.grip);
    const int zBefore = raised->getLocalZOrder();
    const eng::Vec2 home = grip->getPosition();
    const double shownBefore = showing(grip, drawFrame()).fraction();

    // Taken up, carried a little way from its target, let go. A tool that waits over the pan, inside the pan's
    // box, would be dropped by the first move: it is only taken up and let go.
    const eng::Vec2 from = g.centre(c.grip), target = g.centre(c.target);
    const bool overTarget = g.node(c.target)->getWorldBoundingBox().containsPoint(from);
    const float dx = from.x - target.x, dy = from.y - target.y, d = std::max(1.0f, std::hypot(dx, dy));
    const float reach = overTarget ? 0 : 30;
    g.down(from.x, from.y);
    ASSERT_EQ(raised->getOpacity(), 254) << c.grip << " was not taken";
    for (int i = 1; i <= 6 && reach > 0; ++i)
        g.move(from.x + reach * dx / d * float(i) / 6, from.y + reach * dy / d * float(i) / 6);
    g.up(from.x + reach * dx / d, from.y + reach * dy / d);
    g.run(0.7);

    EXPECT_EQ(raised->getOpacity(), c.ready) << c.grip;
    EXPECT_NEAR(grip->getPositionX(), home.x, 0.01) << c.grip;
    EXPECT_NEAR(grip->getPositionY(), home.y, 0.01) << c.grip;
    EXPECT_EQ(raised->getLocalZOrder(), c.zAfter < 0 ? zBefore : c.zAfter) << c.grip;
    if (auto* hand = g.node("hintHand")) hand->setVisible(false);
    EXPECT_NEAR(showing(grip, drawFrame()).fraction(), shownBefore, 0.01) << c.grip;
}

INSTANTIATE_TEST_SUITE_P(EveryCarry, CarriedHome, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HomeCase>& info) {
                             return std::string(info.param.scene) + "_" + info.param.grip;
                         });

}  // namespace
