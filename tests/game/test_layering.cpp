// What the child must see on top, checked on the drawn frame's pixels: each eating sign over its turning rays,
// every chosen decoration showing on the food in the decoration and eating stages, a carried object over what it
// crosses, and the hint hand over what it points at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DecorationHelpers.h"
#include "Frame.h"
#include "Harness.h"
#include "stages/common/DishTable.h"

using tavolette::test::drawFrame;
using tavolette::test::Game;
using tavolette::test::showing;
using namespace deco_test;

namespace {

std::string item(int c) { return "itemSprites[" + std::to_string(c) + "]"; }

TEST(Layering, EachSignStandsOverItsTurningRays) {
    for (const auto& [scene, sign] : std::vector<std::pair<const char*, const char*>>{
             {"Pancake_S4", "eatSign"}, {"Omlet_S4", "eatSign"}, {"EggToast_S4", "eatSign"},
             {"BaconHam_S3", "eatSign"}, {"Juice_S4", "drinkSign"}}) {
        SCOPED_TRACE(scene);
        Game g({.start = scene, .sets = {{"FRUITENO", "2"}}});
        for (double at : {0.4, 0.9}) {  // the rays a little further round each time
            g.run(at);
            const auto s = showing(g.node(sign), drawFrame());
            EXPECT_GT(s.opaque, 5000);
            EXPECT_GE(s.fraction(), 0.99) << sign << ": " << s.shown << " of " << s.opaque << " pixels show";
        }
    }
}

// A bite's crumbs burst over everything at the bite, the food and the plate they fall on: where the crumbs
// drawn alone are nearly solid, the frame changes when they are hidden (most of it: a crumb over food of its own
// colour barely changes it, and none of it when the crumbs are under the food).
TEST(Layering, ABitesCrumbsShowOverTheFoodAndThePlate) {
    for (const tavolette::DishTable* t : {&tavolette::pancakeTable(), &tavolette::omeletteTable(),
                                          &tavolette::eggToastTable(), &tavolette::baconHamTable()}) {
        SCOPED_TRACE(t->eatingScene);
        Game g({.start = t->eatingScene});
        g.run(1.1);
        g.tap(t->eatFood.x, t->eatFood.y);
        g.run(0.3);  // the crumbs are falling from the bite
        eng::Node* crumbs = g.node("toolParticle");
        ASSERT_NE(crumbs, nullptr);
        const auto alone = drawFrame(crumbs), with = drawFrame();
        crumbs->setVisible(false);
        const auto without = drawFrame();
        int solid = 0, shown = 0;
        for (int i = 0; i < tavolette::test::Frame::kPixels; ++i) {
            if (alone.at(i)[3] < 160) continue;
            ++solid;
            const uint8_t *a = with.at(i), *b = without.at(i);
            shown += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24;
        }
        EXPECT_GT(solid, 40);
        EXPECT_GE(shown, solid * 0.6) << shown << " of " << solid << " crumb pixels show";
    }
}

// The eating stage draws the chosen decorations into the edible picture with the food: each must show on it.
TEST(Layering, EveryChosenDecorationShowsOnTheFoodWhenEating) {
    struct Case {
        const char* scene;
        std::vector<std::pair<std::string, std::string>> choices;  // category order, from the second
        double least;  // the share of its own pixels the least visible one shows (the others lie partly over it)
    };
    const Case cases[] = {
        {"Pancake_S4", {{"PPLATE", "3"}, {"PSYRUP", "5"}, {"PFRUITE", "7"}}, 0.5},
        {"Omlet_S4", {{"OPLATE", "2"}, {"OSOUCE", "4"}, {"OSNACKS", "6"}, {"OMEAT", "8"}, {"OVEG", "3"}}, 0.2},
        {"EggToast_S4", {{"EPLATE", "8"}, {"ESOUCE", "1"}, {"ESNACKS", "2"}}, 0.5},
        {"BaconHam_S3", {{"BPLATE", "5"}, {"BSOUCE", "6"}, {"BSNACKS", "7"}}, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Game g({.start = c.scene, .sets = c.choices});
        g.run(0.5);
        const auto frame = drawFrame();
        for (int k = 2; k <= int(c.choices.size()); ++k) {
            const auto s = showing(g.node(item(k)), frame);
            EXPECT_GT(s.opaque, 200) << item(k);
            EXPECT_GE(s.fraction(), c.least) << item(k) << " (" << c.choices[size_t(k - 1)].first << "): " << s.shown
                                             << " of " << s.opaque << " pixels show";
        }
    }
}

TEST(Layering, EveryChosenDecorationShowsOnTheFoodWhileDecorating) {
    Game g({.start = "Pancake_S3"});
    for (const char* n : {"itemButtons[1][4]", "itemButtons[2][6]", "itemButtons[3][4]"}) SKIP_WITHOUT_PICTURE(g, n);
    g.run(1.55);
    const int chosen[] = {0, 4, 6, 4};
    for (int c = 1; c <= 3; ++c) {
        openPanel(g, c, 3.62);
        tapItem(g, c, chosen[c]);
    }
    g.run(5.0);  // the dish's confetti has fallen
    const auto frame = drawFrame();
    for (int c = 2; c <= 3; ++c) {
        const std::string name = "decorSprites[" + std::to_string(c) + "]";
        const auto s = showing(g.node(name), frame);
        EXPECT_GT(s.opaque, 200) << name;
        EXPECT_GE(s.fraction(), 0.5) << name << ": " << s.shown << " of " << s.opaque << " pixels show";
    }
}

// What the finger carries (the flour packet, or the packet's stand-in that follows the finger) is over the bowl
// it crosses.
TEST(Layering, ACarriedObjectGoesOverWhatItCrosses) {
    Game g({.start = "Pancake_S1"});
    g.run(3.2);
    ASSERT_TRUE(g.reachable("flourPacket"));
    const eng::Vec2 from = g.centre("flourPacket");
    const eng::Rect bowl = g.node("bowlBack")->getWorldBoundingBox();
    g.down(from.x, from.y);
    // Beside the bowl, just outside the box that takes the packet.
    const eng::Vec2 over{bowl.minX() - 12, bowl.minY() + bowl.size.height * 0.5f};
    for (int i = 1; i <= 20; ++i) g.move(from.x + (over.x - from.x) * i / 20, from.y + (over.y - from.y) * i / 20);
    ASSERT_EQ(g.node("flourPacket")->getOpacity(), 254) << "the packet was dropped on the way";
    eng::Node* carried = nullptr;  // the raised picture under the finger
    for (const auto& child : eng::Engine::get().getRunningScene()->getChildren())
        if (child->isVisible() && child->getLocalZOrder() >= 100 && child->getName() != "hintHand" &&
            child->getWorldBoundingBox().containsPoint(over))
            carried = child.get();
    ASSERT_NE(carried, nullptr);
    ASSERT_TRUE(carried->getWorldBoundingBox().intersectsRect(bowl)) << carried->getName();
    const auto s = showing(carried, drawFrame());
    EXPECT_GE(s.fraction(), 0.99) << carried->getName() << ": " << s.shown << " of " << s.opaque << " pixels show";
    g.up(over.x, over.y);
}

TEST(Layering, TheHintHandIsOverWhatItPointsAt) {
    Game g({.start = "Pancake_S1"});
    g.run(3.2);
    int over = 0;
    for (int frame = 0; frame < 240; frame += 6) {
        g.frames(6);
        eng::Node* hand = g.node("hintHand");
        const eng::Rect box = hand->getWorldBoundingBox();
        if (!box.intersectsRect(g.node("flourPacket")->getWorldBoundingBox()) &&
            !box.intersectsRect(g.node("bowlBack")->getWorldBoundingBox()))
            continue;
        ++over;
        const auto s = showing(hand, drawFrame());
        EXPECT_GE(s.fraction(), 0.99) << "at " << g.time() << " s: " << s.shown << " of " << s.opaque;
    }
    EXPECT_GT(over, 3) << "the hand never came over the packet or the bowl";
}

}  // namespace

namespace {

// A picture hung on another at z-order 0 is drawn over it: the stove's switch on the stove, the arm of the tongs
// on the tongs, the juice and the jug's front glass in the jug.
TEST(Layering, WhatHangsOnAPictureAtZeroShowsOnIt) {
    struct Case {
        const char* scene;
        const char* node;
        double seconds;  // until it stands where it is seen
    };
    for (const Case c : {Case{"Pancake_S2", "stoveKnob", 3.0}, Case{"BaconHam_S1", "stoveKnob", 3.0},
                         Case{"Juice_S3", "jugFront", 3.0}}) {
        Game g({.start = c.scene, .sets = {{"FRUITENO", "2"}}});
        g.run(c.seconds);
        for (const char* hand : {"tapHand", "hintHand"})
            if (auto* h = g.node(hand)) h->setVisible(false);
        const auto s = showing(g.node(c.node), drawFrame());
        EXPECT_GE(s.fraction(), 0.99) << c.scene << " " << c.node << ": " << s.shown << " of " << s.opaque;
    }
}

}  // namespace
