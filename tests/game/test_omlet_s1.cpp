// The omelette mixing stage: three eggs in a fixed order, each waiting for the one before to finish cracking, the
// egg white thickening in the bowl, the shakers, the whisk and the two sounds of the stage's end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "MixingHelpers.h"

using tavolette::test::count;
using tavolette::test::Game;
using tavolette::test::GameOptions;
using tavolette::test::sfx;
using namespace tavolette::test::mixing;

namespace {

constexpr double kFrame = 1.0 / 60;

std::unique_ptr<Game> startOmelette() { return std::make_unique<Game>(GameOptions{.start = "Omlet_S1"}); }

bool taken(Game& g, const std::string& egg) {
    const int picks = sfx(g, "pick_up_tool.mp3");
    eng::Vec2 c = g.centre(egg);
    g.down(c.x, c.y);
    const bool took = sfx(g, "pick_up_tool.mp3") > picks;
    g.up(c.x, c.y);
    return took;
}

}  // namespace

TEST(OmeletteMixing, EachEggWaitsForTheOneBeforeAndTheWhiteThickens) {
    auto g = startOmelette();
    ASSERT_TRUE(waitReady(*g, "eggPlate"));
    EXPECT_NEAR(firstAt(*g, "sfx.play", "file", "Add egg.mp3"), g->time(), 1.5 * kFrame);
    auto* white = g->node("eggWhite");
    EXPECT_EQ(white->getOpacity(), 0);

    struct Turn {
        const char* egg;
        const char* inBowl;
        int white;
        std::vector<const char*> locked;  // eggs that cannot be taken while this one cracks
    };
    const std::vector<Turn> turns = {
        {"plateEggA", "bowlEggA", 50, {"plateEggB", "plateEggC"}},
        {"plateEggB", "bowlEggB", 170, {"plateEggC"}},
        {"plateEggC", "bowlEggC", 255, {}},
    };
    // Before anything, only A can be taken.
    EXPECT_FALSE(taken(*g, "plateEggB"));
    EXPECT_FALSE(taken(*g, "plateEggC"));
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.egg);
        eng::Vec2 egg = g->centre(t.egg);
        eng::Vec2 bowl = g->centre("bowlBack");
        g->down(egg.x, egg.y);
        g->move(bowl.x, bowl.y);
        const double dropped = g->time();
        g->up(bowl.x, bowl.y);
        // While it cracks, the plate and every egg on it wait.
        g->run(1.0);
        for (const char* other : t.locked) EXPECT_FALSE(taken(*g, other)) << other;
        while (!g->node(t.inBowl)->isVisible() && g->time() < dropped + 4) g->frames(1);
        EXPECT_NEAR(g->time() - dropped, 3.0, 1.5 * kFrame);
        EXPECT_EQ(white->getOpacity(), t.white);
        EXPECT_TRUE(white->isVisible());
        if (!t.locked.empty()) EXPECT_EQ(g->node(t.locked[0])->getOpacity(), 255);
        if (!t.locked.empty()) EXPECT_EQ(g->node("eggPlate")->getOpacity(), 255);
    }
    EXPECT_EQ(sfx(*g, "snd_crack_egg.mp3"), 3);
    // The plate leaves, the pepper comes.
    ASSERT_TRUE(waitReady(*g, "pepperShaker", 5));
    EXPECT_EQ(sfx(*g, "Add Pepper.mp3"), 1);
}

TEST(OmeletteMixing, TheStirrerCannotBeTouchedWhileTheShakersPour) {
    auto g = startOmelette();
    for (const char* e : {"plateEggA", "plateEggB", "plateEggC"}) intoBowl(*g, e, "eggPlate");
    intoBowl(*g, "pepperShaker");
    EXPECT_TRUE(g->node("bowlPepper")->isVisible() || g->node("pepperPouring")->getPositionX() < 1000);
    const int picks = sfx(*g, "pick_up_tool.mp3");
    g->tap(543, 640);  // where the stirrer will rest
    EXPECT_EQ(sfx(*g, "pick_up_tool.mp3"), picks);
    g->run(2.0);
    EXPECT_EQ(g->node("bowlPepper")->getOpacity(), 255);
    EXPECT_FALSE(g->node("pepperParticle")->isVisible());
    intoBowl(*g, "saltShaker");
    g->tap(543, 640);
    EXPECT_EQ(sfx(*g, "pick_up_tool.mp3"), picks + 1);  // the salt's own pick-up only
    ASSERT_TRUE(waitReady(*g, "stirrer", 6));
    EXPECT_EQ(sfx(*g, "Mix well.mp3"), 1);
}

TEST(OmeletteMixing, StirringPutsTheWhiteBehindAndEndsWithWellDoneBeforeTheFanfare) {
    auto g = startOmelette();
    for (const char* e : {"plateEggA", "plateEggB", "plateEggC"}) intoBowl(*g, e, "eggPlate");
    intoBowl(*g, "pepperShaker");
    intoBowl(*g, "saltShaker");
    ASSERT_TRUE(waitReady(*g, "stirrer", 6));
    auto* white = g->node("eggWhite");
    ASSERT_EQ(white->getOpacity(), 255);
    const eng::Vec2 whiteAt = white->getPosition();

    takeStirrer(*g);
    stirInBowl(*g, 1);
    // The eggs and seasoning fade into the mixture; the white stays where it is, behind the background.
    EXPECT_EQ(white->getLocalZOrder(), -100);
    EXPECT_EQ(white->getPosition(), whiteAt);
    for (const char* layer : {"bowlEggA", "bowlEggB", "bowlEggC", "bowlPepper", "bowlSalt"})
        EXPECT_EQ(g->node(layer)->getOpacity(), 0) << layer;
    EXPECT_EQ(g->node("mixture")->getOpacity(), 255);
    stirInBowl(*g, 253);
    EXPECT_EQ(white->getOpacity(), 1);
    EXPECT_EQ(sfx(*g, "well_done.mp3"), 0);
    stirInBowl(*g, 1);
    g->frames(1);
    EXPECT_EQ(g->node("mixture")->imageName(), "Omlet1_bowl_mix_ani4.png");
    EXPECT_EQ(g->node("mixture")->getLocalZOrder(), 3);

    // "well_done.mp3" first, then "LevelComplete.mp3", in the same moment.
    const auto plays = g->events("sfx.play");
    int wellDone = -1, fanfare = -1;
    for (int i = 0; i < int(plays.size()); ++i) {
        if (plays[i]["file"] == "well_done.mp3") wellDone = i;
        if (plays[i]["file"] == "LevelComplete.mp3") fanfare = i;
    }
    ASSERT_GE(wellDone, 0);
    EXPECT_EQ(fanfare, wellDone + 1);

    eng::Vec2 bowl = g->centre("bowlBack");
    g->up(bowl.x, bowl.y);
    g->run(2.2);
    g->tapNode("nextButton");
    g->run(1.5);
    EXPECT_EQ(count(g->events("ad.show"), "placement", "gameover"), 1);
    EXPECT_EQ(count(g->events("scene.replace"), "scene", "Omlet_S2"), 1);
}

TEST(OmeletteMixing, PepperAndSaltAreShakenInOneAfterTheOther) {
    auto g = startOmelette();
    for (const char* e : {"plateEggA", "plateEggB", "plateEggC"}) intoBowl(*g, e, "eggPlate");
    const std::vector<PourCase> shakers = {
        {"pepperShaker", "pepperPouring", 430, 600, "snd_Suger.mp3", "bowlPepper", false, "pepperParticle",
         "saltShaker"},
        {"saltShaker", "saltPouring", 430, 600, "snd_Suger.mp3", "bowlSalt", false, "saltParticle", "stirrer"},
    };
    for (const PourCase& c : shakers) {
        SCOPED_TRACE(c.item);
        ASSERT_NO_FATAL_FAILURE(expectShakingPour(*g, c));
    }
}

// The whisk counts the game frames stirred, whatever rate the screen reports the finger's moves at: two moves a
// game frame (a 120 Hz screen), one (60 Hz) or one every other frame (30 Hz) all finish after 255 frames.
TEST(OmeletteMixing, TheWhiskCountsFramesStirredNotMovesReported) {
    struct Rate {
        int movesPerFrame, framesPerMove;
    };
    for (const Rate rate : {Rate{2, 1}, Rate{1, 1}, Rate{1, 2}, Rate{1, 3}}) {
        SCOPED_TRACE(testing::Message() << rate.movesPerFrame << " moves every " << rate.framesPerMove << " frames");
        auto g = startOmelette();
        for (const char* e : {"plateEggA", "plateEggB", "plateEggC"}) intoBowl(*g, e, "eggPlate");
        intoBowl(*g, "pepperShaker");
        intoBowl(*g, "saltShaker");
        ASSERT_TRUE(waitReady(*g, "stirrer", 6));
        takeStirrer(*g);
        const eng::Rect bowl = g->node("bowlBack")->getWorldBoundingBox();
        auto* counter = g->node("eggWhite");  // counts down in its opacity, 0 once the mixing is done
        int frames = 0;
        for (int i = 0; frames < 400 && counter->getOpacity() > 0; ++i) {
            for (int m = 0; m < rate.movesPerFrame; ++m) {
                const float a = 0.4f * float(i * rate.movesPerFrame + m);
                eng::Engine::get().queueInput({eng::InputEvent::TouchMove, 0,
                                               {bowl.midX() + 80 * std::cos(a), bowl.midY() + 40 * std::sin(a)}});
            }
            g->frames(rate.framesPerMove);
            frames += rate.framesPerMove;
        }
        // The finishing move is the one in the 255th frame stirred (give or take the last move's frames).
        EXPECT_GE(frames, 255);
        EXPECT_LE(frames, 255 + rate.framesPerMove);
    }
}
