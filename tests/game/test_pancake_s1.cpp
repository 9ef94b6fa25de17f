// The pancake batter stage: seven items that are ready only once they stand still, drops the moment the finger
// gets into the bowl, the milk's long pour, the two eggs and their lock, the whisk's count and the way on.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "MixingHelpers.h"

using tavolette::test::Game;
using tavolette::test::GameOptions;
using tavolette::test::count;
using tavolette::test::sfx;
using namespace tavolette::test::mixing;

namespace {

constexpr double kFrame = 1.0 / 60;

bool at(eng::Node* n, float x, float y, float tolerance = 0.01f) {
    return n && std::abs(n->getPositionX() - x) < tolerance && std::abs(n->getPositionY() - y) < tolerance;
}

std::unique_ptr<Game> startPancake() { return std::make_unique<Game>(GameOptions{.start = "Pancake_S1"}); }

// Flour, milk, baking powder and sugar in: the egg plate is on its way.
void upToTheEggs(Game& g) {
    intoBowl(g, "flourPacket");
    intoBowl(g, "milkPacket");
    intoBowl(g, "powderPacket");
    intoBowl(g, "sugarPlate");
}

// Everything in but the stirring: the stirrer is ready.
void upToTheWhisk(Game& g) {
    upToTheEggs(g);
    intoBowl(g, "plateEggRight", "eggPlate");
    intoBowl(g, "plateEggLeft");
    intoBowl(g, "saltShaker");
    waitReady(g, "stirrer");
}

}  // namespace

TEST(PancakeBatter, EveryItemIsReadyOnlyAfterStandingStillForAFifthOfASecond) {
    auto g = startPancake();
    struct Step {
        const char* item;
        float x, y;
        const char* voice;
    };
    const std::vector<Step> steps = {
        {"flourPacket", 593, 706, "Add Flour.mp3"}, {"milkPacket", 581, 698, "Add Milk.mp3"},
        {"powderPacket", 593, 706, "Add Baking Powder.mp3"}, {"sugarPlate", 593, 676, "Add Suger.mp3"},
        {"eggPlate", 605, 655, "Add egg.mp3"},      {"saltShaker", 593, 706, "Add salt.mp3"},
        {"stirrer", 543, 640, "Mix well.mp3"},
    };
    for (size_t k = 0; k < steps.size(); ++k) {
        const Step& s = steps[k];
        SCOPED_TRACE(s.item);
        eng::Node* item = g->node(s.item);
        ASSERT_TRUE(item);
        // Until it stands at its place it is busy.
        for (int i = 0; i < 20 * 60 && !at(item, s.x, s.y); ++i) {
            EXPECT_EQ(item->getOpacity(), 254);
            g->frames(1);
        }
        ASSERT_TRUE(at(item, s.x, s.y));
        const double arrived = g->time();
        // A finger on it now takes nothing.
        const int picks = sfx(*g, "pick_up_tool.mp3");
        eng::Vec2 c = g->centre(s.item);
        g->down(c.x, c.y);
        g->move(c.x - 30, c.y - 30);
        g->up(c.x - 30, c.y - 30);
        EXPECT_EQ(sfx(*g, "pick_up_tool.mp3"), picks);
        EXPECT_TRUE(at(item, s.x, s.y));
        ASSERT_TRUE(waitReady(*g, s.item, 1));
        EXPECT_NEAR(g->time() - arrived, 0.2, 1.5 * kFrame);
        EXPECT_NEAR(firstAt(*g, "sfx.play", "file", s.voice), g->time(), 1.5 * kFrame);
        EXPECT_EQ(g->node("hintHand")->getNumberOfRunningActions(), 1);

        if (k == 4) {
            intoBowl(*g, "plateEggRight", "eggPlate");
            intoBowl(*g, "plateEggLeft");
        } else if (k + 1 < steps.size()) {
            intoBowl(*g, s.item);
        }
    }
}

TEST(PancakeBatter, AnItemPoursTheMomentTheFingerIsInTheBowlsBox) {
    auto g = startPancake();
    ASSERT_TRUE(waitReady(*g, "flourPacket"));
    eng::Rect bowl = g->node("bowlBack")->getWorldBoundingBox();
    eng::Vec2 flour = g->centre("flourPacket");
    g->down(flour.x, flour.y);
    // Just above the box: carried, not poured.
    g->move(bowl.midX(), bowl.maxY() + 2);
    EXPECT_TRUE(at(g->node("flourPacket"), bowl.midX(), bowl.maxY() + 2));
    EXPECT_EQ(sfx(*g, "snd_flour.mp3"), 0);
    // One unit inside: the pour starts with the finger still down.
    g->move(bowl.midX(), bowl.maxY() - 1);
    EXPECT_TRUE(at(g->node("flourPacket"), 10000, 100000));
    EXPECT_TRUE(at(g->node("flourPouring"), 430, 600));
    auto plays = g->events("sfx.play");
    ASSERT_FALSE(plays.empty());
    EXPECT_EQ(plays.back()["file"], "snd_flour.mp3");
    EXPECT_EQ(plays.back()["loop"], true);
    // Lifting it now changes nothing: the packet does not come back.
    g->up(bowl.midX(), bowl.maxY() - 1);
    g->run(0.6);
    EXPECT_TRUE(at(g->node("flourPacket"), 10000, 100000));
    EXPECT_TRUE(g->node("bowlFlour")->isVisible());
    // The shaking ends 2 s after the drop: sounds stopped, praise, the packet leaves, the milk comes.
    g->run(1.5);
    EXPECT_EQ(sfx(*g, "particle.mp3"), 1);
    EXPECT_FALSE(g->node("flourParticle")->isVisible());
    EXPECT_TRUE(tavolette::test::stoppedById(*g, "snd_flour.mp3"));
    EXPECT_FALSE(at(g->node("flourPacket"), 10000, 100000));  // back in view, sliding out
}

TEST(PancakeBatter, AnItemLetGoOutsideTheBowlComesBackInHalfASecond) {
    auto g = startPancake();
    ASSERT_TRUE(waitReady(*g, "flourPacket"));
    eng::Vec2 flour = g->centre("flourPacket");
    g->down(flour.x, flour.y);
    EXPECT_EQ(g->node("flourPacket")->getLocalZOrder(), 100);
    EXPECT_FALSE(g->node("hintHand")->isVisible());
    g->move(200, 800);
    g->up(200, 800);
    const double released = g->time();
    // On its way home it is busy: a finger on it takes nothing.
    g->run(0.25);
    const int picks = sfx(*g, "pick_up_tool.mp3");
    eng::Vec2 now = g->centre("flourPacket");
    g->down(now.x, now.y);
    g->up(now.x, now.y);
    EXPECT_EQ(sfx(*g, "pick_up_tool.mp3"), picks);
    while (g->node("flourPacket")->getOpacity() != 255 && g->time() < released + 1) g->frames(1);
    EXPECT_NEAR(g->time() - released, 0.5, 1.5 * kFrame);
    EXPECT_TRUE(at(g->node("flourPacket"), 593, 706));
    EXPECT_EQ(g->node("flourPacket")->getLocalZOrder(), 3);
    EXPECT_EQ(g->node("hintHand")->getNumberOfRunningActions(), 1);
    // And it can be taken again.
    intoBowl(*g, "flourPacket");
    EXPECT_TRUE(at(g->node("flourPacket"), 10000, 100000));
}

TEST(PancakeBatter, TheMilkPoursForSevenAndAHalfSecondsWithPraiseWhileItPours) {
    auto g = startPancake();
    intoBowl(*g, "flourPacket");
    ASSERT_TRUE(waitReady(*g, "milkPacket"));
    eng::Vec2 milk = g->centre("milkPacket");
    eng::Vec2 bowl = g->centre("bowlBack");
    g->down(milk.x, milk.y);
    g->move(bowl.x, bowl.y);
    const double dropped = g->time();
    EXPECT_TRUE(at(g->node("milkPacket"), 461, 648));
    const int praises = sfx(*g, "particle.mp3");
    g->up(bowl.x, bowl.y);

    g->run(4.5);
    EXPECT_EQ(sfx(*g, "particle.mp3"), praises + 1);
    EXPECT_NEAR(firstAt(*g, "sfx.play", "file", "particle.mp3", dropped + 1) - dropped, 4.31, 1.5 * kFrame);
    EXPECT_NEAR(firstAt(*g, "sfx.play", "file", "snd_Oil.mp3", dropped) - dropped, 0.3, 1.5 * kFrame);
    EXPECT_FLOAT_EQ(g->node("bowlMilk")->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(g->node("milkPacket")->getRotation(), -135.0f);
    // Still pouring: the carton cannot be taken again.
    EXPECT_EQ(g->node("milkPacket")->getOpacity(), 254);

    while (!at(g->node("milkPacket"), 2461, 648) && g->time() < dropped + 9) g->frames(1);
    EXPECT_NEAR(g->time() - dropped, 7.6, 1.5 * kFrame);
    EXPECT_FLOAT_EQ(g->node("milkStream")->getScaleX(), 0.0f);
    // BackingPowderCome at once: the tin stands ready 2.2 s later.
    ASSERT_TRUE(waitReady(*g, "powderPacket", 3));
    EXPECT_NEAR(g->time() - dropped, 7.6 + 2.2, 1.5 * kFrame);
}

TEST(PancakeBatter, TheLeftEggWaitsUntilTheRightEggHasCracked) {
    auto g = startPancake();
    upToTheEggs(*g);
    ASSERT_TRUE(waitReady(*g, "eggPlate"));
    EXPECT_EQ(g->node("plateEggLeft")->getOpacity(), 254);
    // The left egg is not taken first.
    const int picks = sfx(*g, "pick_up_tool.mp3");
    g->dragNode("plateEggLeft", "bowlBack", 0.2);
    EXPECT_EQ(sfx(*g, "pick_up_tool.mp3"), picks);
    EXPECT_FALSE(g->node("bowlEggA")->isVisible());

    eng::Vec2 egg = g->centre("plateEggRight");
    eng::Vec2 bowl = g->centre("bowlBack");
    g->down(egg.x, egg.y);
    EXPECT_EQ(g->node("eggPlate")->getOpacity(), 254);
    EXPECT_EQ(g->node("eggPlate")->getLocalZOrder(), 100);
    g->move(bowl.x, bowl.y);
    const double dropped = g->time();
    g->up(bowl.x, bowl.y);
    EXPECT_EQ(g->node("crackingEgg")->imageName(), "Omlet1_egg_ani_1.png");
    g->run(0.95);
    EXPECT_EQ(g->node("crackingEgg")->imageName(), "Omlet1_egg_ani_2.png");

    // Until the crack ends 3 s after the drop, neither egg can be taken.
    while (g->time() < dropped + 2.9) g->frames(1);
    g->dragNode("plateEggLeft", "bowlBack", 0.05);
    EXPECT_EQ(sfx(*g, "pick_up_tool.mp3"), picks + 1);
    EXPECT_NEAR(firstAt(*g, "sfx.play", "file", "snd_crack_egg.mp3") - dropped, 1.7, 1.5 * kFrame);
    ASSERT_TRUE(waitReady(*g, "plateEggLeft", 0.5));
    EXPECT_NEAR(g->time() - dropped, 3.0, 1.5 * kFrame);
    EXPECT_TRUE(g->node("bowlEggA")->isVisible());
    EXPECT_EQ(g->node("eggWhite")->getOpacity(), 50);
    EXPECT_EQ(g->node("eggPlate")->getLocalZOrder(), 3);

    // The second egg knocks with the cracked picture from its first move.
    intoBowl(*g, "plateEggLeft");
    g->frames(2);
    EXPECT_EQ(g->node("crackingEgg")->imageName(), "Omlet1_egg_ani_2.png");
    g->run(3.1);
    EXPECT_TRUE(g->node("bowlEggB")->isVisible());
    EXPECT_EQ(g->node("eggWhite")->getOpacity(), 255);
    EXPECT_EQ(sfx(*g, "snd_crack_egg.mp3"), 2);
    // The plate leaves and the salt comes.
    ASSERT_TRUE(waitReady(*g, "saltShaker", 4));
    EXPECT_TRUE(at(g->node("eggPlate"), 1605, 655));
}

TEST(PancakeBatter, AnEggCracksWhenTheFingertipsBoxTouchesTheBowl) {
    auto g = startPancake();
    upToTheEggs(*g);
    ASSERT_TRUE(waitReady(*g, "eggPlate"));
    eng::Rect bowl = g->node("bowlBack")->getWorldBoundingBox();
    const float tipHalf = g->node("touchProbe")->getWorldBoundingBox().size.height / 2;
    ASSERT_GT(tipHalf, 5);
    eng::Vec2 egg = g->centre("plateEggRight");
    // Too far: the fingertip's box stays clear of the bowl; let go, the egg goes back onto the plate.
    g->down(egg.x, egg.y);
    g->move(bowl.midX(), bowl.maxY() + tipHalf + 3);
    g->up(bowl.midX(), bowl.maxY() + tipHalf + 3);
    EXPECT_EQ(g->node("crackingEgg")->getPositionX(), 100000);
    g->run(0.55);
    EXPECT_TRUE(at(g->node("plateEggRight"), 132, 69));
    EXPECT_EQ(g->node("eggPlate")->getOpacity(), 255);
    // With the finger outside the bowl but the edge of its box over it, the egg cracks.
    g->down(egg.x, egg.y);
    g->move(bowl.midX(), bowl.maxY() + tipHalf - 3);
    EXPECT_TRUE(at(g->node("plateEggRight"), 10000, 10000));
    EXPECT_TRUE(at(g->node("crackingEgg"), bowl.midX(), bowl.maxY() + tipHalf - 3, 0.5f));
    g->up(bowl.midX(), bowl.maxY() + tipHalf - 3);
}

TEST(PancakeBatter, TheWhiskCountsItsMovesInTheBowlAcrossALiftAndTheLastOneFinishes) {
    auto g = startPancake();
    upToTheWhisk(*g);
    ASSERT_EQ(g->node("eggWhite")->getOpacity(), 255);
    takeStirrer(*g);
    stirOutside(*g, 30);  // round the counter: nothing counts, nothing changes
    EXPECT_EQ(g->node("eggWhite")->getOpacity(), 255);
    EXPECT_EQ(g->node("mixture")->getOpacity(), 0);
    EXPECT_TRUE(g->node("bowlMilk")->isVisible() && g->node("bowlMilk")->getPositionX() < 1000);

    stirInBowl(*g, 1);
    // The first move in the bowl turns every layer into the batter.
    EXPECT_EQ(g->node("mixture")->getOpacity(), 255);
    for (const char* layer : {"bowlMilk", "bowlEggA", "bowlEggB", "bowlFlour", "bowlPowder", "bowlSugar", "bowlSalt"})
        EXPECT_TRUE(at(g->node(layer), 10000, 10000)) << layer;
    EXPECT_FALSE(g->node("stirrer")->isVisible());
    EXPECT_EQ(g->node("whisk")->getLocalZOrder(), 100);
    EXPECT_EQ(sfx(*g, "snd_stir_the_batter.mp3"), 1);
    stirInBowl(*g, 99);
    stirOutside(*g, 20);
    EXPECT_EQ(g->node("eggWhite")->getOpacity(), 155);
    EXPECT_EQ(g->node("mixture")->getNumberOfRunningActions(), 0);  // frozen while outside
    // The swish plays again only once it has played out, not on every move.
    EXPECT_LE(sfx(*g, "snd_stir_the_batter.mp3"), 3);

    // A lift sends the stirrer home; the count stays.
    g->up(650, 900);
    EXPECT_TRUE(g->node("stirrer")->isVisible());
    EXPECT_TRUE(at(g->node("whisk"), 10000, 100000));
    ASSERT_TRUE(waitReady(*g, "stirrer", 0.6));
    EXPECT_TRUE(at(g->node("stirrer"), 543, 640));
    EXPECT_EQ(g->node("eggWhite")->getOpacity(), 155);

    takeStirrer(*g);
    stirInBowl(*g, 154);
    EXPECT_EQ(g->node("eggWhite")->getOpacity(), 1);
    EXPECT_EQ(sfx(*g, "LevelComplete.mp3"), 0);
    stirInBowl(*g, 1);  // the 255th
    EXPECT_EQ(g->node("mixture")->imageName(), "Pancake1_BowlMixtureAni5.png");
    EXPECT_EQ(g->node("mixture")->getLocalZOrder(), 19);
    EXPECT_FALSE(g->node("mixture")->isFlippedX());
    EXPECT_EQ(g->node("eggWhite")->getOpacity(), 0);
    g->frames(1);
    EXPECT_EQ(sfx(*g, "LevelComplete.mp3"), 1);
    EXPECT_TRUE(g->node("stirrer")->isVisible());
    // Further moves and the lift do nothing: the stirrer is already leaving.
    stirInBowl(*g, 5);
    eng::Vec2 bowl = g->centre("bowlBack");
    g->up(bowl.x, bowl.y);
    g->run(2.1);
    EXPECT_TRUE(at(g->node("stirrer"), 2430, 600));
    EXPECT_TRUE(at(g->node("nextButton"), 705, 860));
    EXPECT_EQ(sfx(*g, "LevelComplete.mp3"), 1);
}

TEST(PancakeBatter, NextShowsTheInterstitialAndOpensTheFryingStage) {
    auto g = startPancake();
    upToTheWhisk(*g);
    takeStirrer(*g);
    stirInBowl(*g, 255);
    eng::Vec2 bowl = g->centre("bowlBack");
    g->up(bowl.x, bowl.y);
    g->run(2.2);
    EXPECT_EQ(count(g->events("ad.show"), "placement", "gameover"), 0);
    g->tapNode("nextButton");
    g->tapNode("nextButton");  // a quick second tap leaves only once
    g->run(1.5);
    EXPECT_EQ(count(g->events("ad.show"), "placement", "gameover"), 1);
    EXPECT_EQ(count(g->events("scene.replace"), "scene", "Pancake_S2"), 1);
    EXPECT_EQ(g->events("scene.replace").size(), 1u);
}

TEST(PancakeBatter, EachPacketPoursFromItsOwnPlaceWithItsOwnLoopAndRevealsItsLayer) {
    auto g = startPancake();
    const PourCase flour{"flourPacket", "flourPouring", 430, 600, "snd_flour.mp3", "bowlFlour", false,
                         "flourParticle", "milkPacket"};
    const PourCase powder{"powderPacket", "powderPouring", 390, 620, "snd_flour.mp3", "bowlPowder", false,
                          "powderParticle", "sugarPlate"};
    const PourCase sugar{"sugarPlate", "sugarPouring", 490, 600, "snd_Suger.mp3", "bowlSugar", true,
                         "sugarParticle", "eggPlate"};
    const PourCase salt{"saltShaker", "saltPouring", 430, 600, "snd_Suger.mp3", "bowlSalt", false,
                        "saltParticle", "stirrer"};
    {
        SCOPED_TRACE("flour");
        ASSERT_NO_FATAL_FAILURE(expectShakingPour(*g, flour));
    }
    intoBowl(*g, "milkPacket");
    for (const PourCase* c : {&powder, &sugar}) {
        SCOPED_TRACE(c->item);
        ASSERT_NO_FATAL_FAILURE(expectShakingPour(*g, *c));
    }
    // The sugar dish leaves with a smaller heap; the heap on the tipped dish shrank while it poured.
    EXPECT_FLOAT_EQ(g->node("sugarHeap")->getScaleX(), 0.7f);
    EXPECT_FLOAT_EQ(g->node("pouringSugarHeap")->getScaleX(), 0.7f);
    intoBowl(*g, "plateEggRight", "eggPlate");
    intoBowl(*g, "plateEggLeft");
    SCOPED_TRACE("salt");
    expectShakingPour(*g, salt);
}
