// The juice blending stage: bowl, water and jug dropped by the finger's position, the mixer's three-second
// lock and the way on without an ad.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "JuiceSteps.h"
#include "app/Globals.h"

using tavolette::test::Game;
using tavolette::test::GameOptions;
using tavolette::test::count;
using tavolette::test::isAt;
using tavolette::test::sfx;
using tavolette::test::upToTheMixer;

namespace {


// Shared start for the tests that need the bowl ready to be carried. The wait matches the first
// test, where the bowl is still locked at 3.1 s and free at 3.3 s; a shorter one would make the
// drags begin on a bowl that cannot be taken yet.
std::unique_ptr<Game> startJuiceS2() {
    auto g = std::make_unique<Game>(GameOptions{.start = "Juice_S2", .sets = {{"FRUITENO", "4"}}});
    g->run(3.3);  // the jug and then the bowl have come in
    return g;
}


}  // namespace

TEST(JuiceBlending, EachObjectIsReadyOnlyAfterItHasArrivedAndThePreviousStepEnded) {
    // Built by hand instead of with startJuiceS2, because the bowl has to be seen before its
    // entrance ends.
    auto g = std::make_unique<Game>(GameOptions{.start = "Juice_S2", .sets = {{"FRUITENO", "4"}}});
    g->run(3.1);
    // Opacity doubles as the touch state here: 254 looks the same to the eye but means not ready,
    // 255 means the object can be used.
    EXPECT_EQ(g->node("bowl")->getOpacity(), 254);
    g->run(0.2);
    EXPECT_TRUE(isAt(g->node("bowl"), 592, 675));
    EXPECT_EQ(g->node("bowl")->getOpacity(), 255);
    EXPECT_EQ(sfx(*g, "z_AddFrute.mp3"), 1);
    // The picture number follows FRUITENO, set to 4 above.
    EXPECT_EQ(g->node("bowlFruit")->imageName(), "Juice2_bowlFruite_4.png");

    g->dragNode("bowl", "jug", 0.3);
    g->run(0.5);
    EXPECT_TRUE(g->node("jugMixture")->isVisible());
    EXPECT_FALSE(g->node("bowlFruit")->isVisible());
    // With the 0.5 s above, the water is ready 2.3 s after the bowl was dropped.
    g->run(1.8);
    EXPECT_EQ(g->node("waterJug")->getOpacity(), 255);
    EXPECT_EQ(sfx(*g, "z_AddWater.mp3"), 1);

    g->dragNode("waterJug", "jug", 0.3);
    g->run(0.5);
    auto plays = g->events("sfx.play");
    // Stops the test here if nothing has played, since back() on an empty list is undefined.
    ASSERT_FALSE(plays.empty());
    EXPECT_EQ(plays.back()["file"], "snd_Water.mp3");
    EXPECT_EQ(plays.back()["loop"], true);
    g->tapNode("jug");  // the lid is not on yet
    EXPECT_EQ(g->node("jug")->getOpacity(), 254);
    g->run(2.0);
    EXPECT_FLOAT_EQ(g->node("jugWater")->getScaleY(), 1.0f);
    EXPECT_TRUE(isAt(g->node("jugLid"), 110, 136));
    EXPECT_EQ(g->node("jug")->getOpacity(), 255);

    // The jug snaps to a fixed place on the mixer, wherever in the zone it was let go.
    g->dragNode("jug", "mixerDropZone", 0.3);
    EXPECT_TRUE(isAt(g->node("jug"), 263, 585));
    EXPECT_EQ(g->node("mixerButton")->getOpacity(), 254);
    g->run(0.4);
    EXPECT_EQ(g->node("mixerButton")->getOpacity(), 255);
    EXPECT_TRUE(isAt(g->node("tapHand"), 303, 276));
}

TEST(JuiceBlending, TheBowlPoursOnlyWhenTheFingerItselfIsOverTheJug) {
    auto g = startJuiceS2();
    // Both positions are read before any touch, so they stay the resting places for the two
    // attempts below.
    eng::Rect jug = g->node("jug")->getWorldBoundingBox();
    eng::Vec2 bowl = g->centre("bowl");
    // Just above the jug's box: the carried bowl covers the jug, the finger does not.
    g->drag(bowl.x, bowl.y, jug.midX(), jug.maxY() + 1, 0.3);
    g->run(0.6);
    EXPECT_FALSE(g->node("jugMixture")->isVisible());
    EXPECT_TRUE(g->node("bowlFruit")->isVisible());
    EXPECT_TRUE(isAt(g->node("bowl"), 592, 675));  // sent home
    EXPECT_EQ(g->node("bowl")->getOpacity(), 255);

    // On the box's top edge: it pours at once, without lifting the finger.
    g->down(bowl.x, bowl.y);
    // The top edge counts as inside, so maxY() pours where maxY() + 1 did not.
    g->move(jug.midX(), jug.maxY());
    g->run(0.3);
    EXPECT_TRUE(g->node("jugMixture")->isVisible());
    g->up(jug.midX(), jug.maxY());
    g->run(1.0);
    // The emptied bowl leaves far beyond the right side of the screen instead of going home.
    EXPECT_TRUE(isAt(g->node("bowl"), 2635, 613));
}

TEST(JuiceBlending, TheMixerCanBeSwitchedOffOnlyAfterThreeSeconds) {
    auto g = startJuiceS2();
    upToTheMixer(*g);
    auto* button = g->node("mixerButton");
    ASSERT_EQ(button->getOpacity(), 255);
    // Taken before the mixer starts, so the comparison at the end shows that no stop-all was used
    // in between.
    const size_t stops = g->events("sfx.stopall").size();
    g->tapNode("mixerButton");
    EXPECT_EQ(button->imageName(), "Juice2_mixture_btn_on.png");
    auto plays = g->events("sfx.play");
    EXPECT_EQ(count(plays, "file", "machine_stir.mp3"), 1);

    for (double wait : {1.0, 1.8}) {  // pressed at about 1.0 s and 2.85 s after switching on
        g->run(wait);
        g->tapNode("mixerButton");
        EXPECT_EQ(button->imageName(), "Juice2_mixture_btn_on.png");
        EXPECT_EQ(button->getOpacity(), 254);
    }
    EXPECT_FALSE(tavolette::test::stoppedById(*g, "machine_stir.mp3"));  // the stirring goes on
    // The waits now add up to 3.1 s, just past the lock. The button then goes to 253, a third
    // state: running, and free to be switched off.
    g->run(0.3);
    EXPECT_EQ(button->getOpacity(), 253);
    EXPECT_TRUE(isAt(g->node("tapHand"), 303, 276));

    g->tapNode("mixerButton");
    EXPECT_EQ(button->imageName(), "Juice2_mixture_btn_off.png");
    EXPECT_TRUE(tavolette::test::stoppedById(*g, "machine_stir.mp3"));  // the mixer's hum alone stops
    EXPECT_EQ(g->events("sfx.stopall").size(), stops);
    EXPECT_EQ(g->node("jugMixture")->imageName(), "Juice2_FruiteMixture_4_4.png");
    // Switching off also ends the mixture's animation, leaving it on a fixed picture.
    EXPECT_EQ(g->node("jugMixture")->getNumberOfRunningActions(), 0);
    g->run(0.3);
    EXPECT_EQ(sfx(*g, "LevelComplete.mp3"), 1);
}

TEST(JuiceBlending, ASecondFingerDoesNotDropTheCarriedBowl) {
    auto g = startJuiceS2();
    eng::Vec2 bowl = g->centre("bowl");
    // The last argument is the finger's number: 0 carries the bowl, 1 only touches elsewhere.
    g->down(bowl.x, bowl.y, 0);
    g->move(300, 800, 0);
    g->down(700, 200, 1);
    g->up(700, 200, 1);
    // As long as the wait in which a dropped bowl got home above, so a wrong drop would show in
    // the position.
    g->run(0.6);
    EXPECT_TRUE(isAt(g->node("bowl"), 300, 800));
    eng::Vec2 jug = g->centre("jug");
    g->move(jug.x, jug.y, 0);
    g->up(jug.x, jug.y, 0);
    g->run(0.5);
    EXPECT_TRUE(g->node("jugMixture")->isVisible());
}

TEST(JuiceBlending, NextOpensTheDecorationStageWithoutAnAd) {
    auto g = startJuiceS2();
    upToTheMixer(*g);
    g->tapNode("mixerButton");
    // Just over the three-second lock; an earlier second tap would be ignored and Next would not
    // come.
    g->run(3.1);
    g->tapNode("mixerButton");
    g->run(2.5);
    EXPECT_TRUE(isAt(g->node("nextButton"), 705, 860));
    g->tapNode("nextButton");
    g->run(1.5);
    // Neither the interstitial nor the rewarded video may be shown on this way out.
    EXPECT_EQ(count(g->events("ad.show"), "placement", "gameover"), 0);
    EXPECT_EQ(count(g->events("ad.show"), "placement", "rewarded"), 0);
    EXPECT_EQ(g->scene(), "Juice_S3");
}
