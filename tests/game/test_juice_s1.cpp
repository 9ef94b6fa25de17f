// The juice cutting stage: the fruit choice, the knife's drag, the cut pieces per fruit and the way on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Harness.h"
#include "Host.h"
#include "Widgets.h"
#include "app/Globals.h"

using tavolette::test::Game;
using tavolette::test::isAt;
using tavolette::test::GameOptions;
using tavolette::test::count;
using tavolette::test::sfx;

namespace {

std::unique_ptr<Game> startJuiceS1() {
    return std::make_unique<Game>(GameOptions{.start = "Juice_S1", .sets = {}});
}

// Scrolls the fruit list so that the button is in its window, then taps it; by default first waits for the
// list's opening swing to end.
void chooseFruit(Game& g, int n, bool waitForSwing = true) {
    if (waitForSwing) g.run(2.1);
    auto* list = dynamic_cast<eng::ScrollView*>(g.node("fruitList"));
    ASSERT_NE(list, nullptr);
    auto* button = g.node("fruitButtons[" + std::to_string(n) + "]");
    ASSERT_NE(button, nullptr);
    float window = list->getContentSize().width;
    float inner = list->getInnerContainerSize().width;
    float x = std::clamp(window / 2 - button->getPositionX(), window - inner, 0.0f);
    list->setInnerContainerPosition({x, list->getInnerContainerPosition().y});
    g.tapNode("fruitButtons[" + std::to_string(n) + "]");
}

// Carries the knife from where it lies to the chosen fruit's centre, a move per frame.
void cut(Game& g) {
    g.dragNode("knife", "wholeFruit[" + std::to_string(FRUITENO) + "]", 0.3);
}

std::set<int> visiblePieces(Game& g, const std::string& field, int first, int last) {
    std::set<int> shown;
    for (int k = first; k <= last; ++k) {
        auto* n = g.node(field + "[" + std::to_string(k) + "]");
        if (n && n->isVisible()) shown.insert(k);
    }
    return shown;
}


}  // namespace

TEST(JuiceCutting, KnifeWaitsOffScreenUntilAFruitIsChosenThenComesInReady) {
    auto g = startJuiceS1();
    g->run(3.5);
    auto* knife = g->node("knife");
    ASSERT_NE(knife, nullptr);
    EXPECT_TRUE(isAt(knife, 3670, 376));
    EXPECT_EQ(knife->getOpacity(), 254);
    EXPECT_EQ(g->node("hintHand")->getNumberOfRunningActions(), 0);

    chooseFruit(*g, 4);
    EXPECT_EQ(FRUITENO, 4);
    EXPECT_TRUE(isAt(g->node("wholeFruit[4]"), 398, 390));
    EXPECT_TRUE(isAt(g->node("wholeFruit[1]"), 10000, 10000));
    EXPECT_EQ(sfx(*g, "tap.mp3"), 1);
    EXPECT_EQ(sfx(*g, "particle.mp3"), 1);
    g->run(2.9);  // the panel leaves in 1.0 s, the knife needs 2.0 s more
    EXPECT_EQ(knife->getOpacity(), 254);
    g->run(0.2);
    EXPECT_TRUE(isAt(knife, 670, 376));
    EXPECT_EQ(knife->getOpacity(), 255);
    EXPECT_GT(g->node("hintHand")->getNumberOfRunningActions(), 0);
    EXPECT_EQ(sfx(*g, "pick_up_item.mp3"), 1);  // 2.7 s after the choice
}

TEST(JuiceCutting, ChoosingAgainWhileThePanelLeavesKeepsTheLastFruitAndOneReadyKnife) {
    auto g = startJuiceS1();
    chooseFruit(*g, 6);
    chooseFruit(*g, 5, false);  // the panel has only just started to leave
    EXPECT_EQ(FRUITENO, 5);
    EXPECT_TRUE(isAt(g->node("wholeFruit[6]"), 10000, 10000));
    EXPECT_TRUE(isAt(g->node("wholeFruit[5]"), 358, 384));
    g->run(3.2);
    EXPECT_EQ(g->node("knife")->getOpacity(), 255);
    EXPECT_TRUE(isAt(g->node("knife"), 670, 376));
}

// Which cut pieces show once each cut has settled, and the fruit's end.
struct CutCase {
    int fruit;
    std::string field;
    int first, last;
    std::vector<std::set<int>> afterCut;
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.field; }

class JuiceCuttingPieces : public ::testing::TestWithParam<CutCase> {};

TEST_P(JuiceCuttingPieces, EachCutShowsItsPiecesAndTheLastEndsTheStage) {
    const CutCase& c = GetParam();
    auto g = startJuiceS1();
    chooseFruit(*g, c.fruit);
    g->run(3.2);
    for (size_t i = 0; i < c.afterCut.size(); ++i) {
        ASSERT_EQ(g->node("knife")->getOpacity(), 255) << "before cut " << i + 1;
        cut(*g);
        EXPECT_EQ(g->node("knife")->getOpacity(), 254) << "cut " << i + 1;
        g->run(2.3);
        EXPECT_EQ(visiblePieces(*g, c.field, c.first, c.last), c.afterCut[i]) << "after cut " << i + 1;
        bool last = i + 1 == c.afterCut.size();
        EXPECT_EQ(sfx(*g, "LevelComplete.mp3"), last ? 1 : 0) << "after cut " << i + 1;
    }
    EXPECT_EQ(g->node("wholeFruit[" + std::to_string(c.fruit) + "]")->getLocalZOrder(), -10);
    EXPECT_EQ(sfx(*g, "pick_up_item.mp3"), 1 + int(c.afterCut.size()));
    g->run(2.0);
    EXPECT_TRUE(isAt(g->node("nextButton"), 705, 860));
}

INSTANTIATE_TEST_SUITE_P(
    Fruits, JuiceCuttingPieces,
    ::testing::Values(
        CutCase{1, "bananaFrames", 2, 10, {{2, 3}, {2, 4, 5}, {2, 4, 6, 7}, {10}}},
        CutCase{4, "kiwiFrames", 2, 11, {{3, 4}, {4, 6, 7}, {10, 11}}},
        CutCase{5, "mangoFrames", 1, 21, {{3, 4}, {3, 6, 7}, {3, 6, 9, 10}, {3, 6, 9, 12, 13}, {3, 6, 9, 12, 15, 16}, {21}}}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return info.param.field; });

TEST(JuiceCutting, AHalvedFruitIsReplacedOnceAndTheSecondHalvingEndsTheStage) {
    auto g = startJuiceS1();
    chooseFruit(*g, 2);
    g->run(3.2);
    auto* fruit = g->node("wholeFruit[2]");
    cut(*g);
    g->run(1.05);  // the stroke has landed: the fruit lies in halves
    EXPECT_EQ(fruit->imageName(), "Juice_cutting_2_2.png");
    g->run(2.2);  // the halves slid away, a whole fruit came in from the left and the knife is back
    EXPECT_EQ(fruit->imageName(), "Juice_cutting_2_1.png");
    EXPECT_TRUE(isAt(fruit, 337, 384));
    EXPECT_EQ(g->node("knife")->getOpacity(), 255);
    EXPECT_EQ(sfx(*g, "LevelComplete.mp3"), 0);

    cut(*g);
    g->run(3.0);
    EXPECT_EQ(sfx(*g, "LevelComplete.mp3"), 1);
    EXPECT_TRUE(isAt(fruit, -437, 384));  // the board is empty
    EXPECT_EQ(g->node("knife")->getOpacity(), 254);
    for (auto& name : {"bananaFrames[2]", "kiwiFrames[2]", "mangoFrames[1]"}) EXPECT_FALSE(g->node(name)->isVisible());
}

TEST(JuiceCutting, AKnifeLetGoBeforeTheFruitGoesHomeAndIsReadyAgain) {
    auto g = startJuiceS1();
    chooseFruit(*g, 1);
    g->run(3.2);
    auto* knife = g->node("knife");
    g->down(670, 376);
    EXPECT_EQ(knife->getOpacity(), 254);
    EXPECT_FALSE(g->node("hintHand")->isVisible());
    g->move(600, 700);
    EXPECT_TRUE(isAt(knife, 600, 700));
    g->up(600, 700);
    g->run(0.3);
    g->tap(knife->getPositionX(), knife->getPositionY());  // still on its way back: ignored
    EXPECT_EQ(sfx(*g, "pick_up_tool.mp3"), 2);              // the choice and the first pick-up only
    g->run(0.3);
    EXPECT_TRUE(isAt(knife, 670, 376));
    EXPECT_EQ(knife->getOpacity(), 255);
    EXPECT_GT(g->node("hintHand")->getNumberOfRunningActions(), 0);
    EXPECT_TRUE(visiblePieces(*g, "bananaFrames", 2, 10).empty());
}

TEST(JuiceCutting, ASecondFingerNeitherMovesNorDropsTheCarriedKnife) {
    auto g = startJuiceS1();
    chooseFruit(*g, 1);
    g->run(3.2);
    auto* knife = g->node("knife");
    g->down(670, 376, 0);
    g->move(600, 600, 0);
    g->down(100, 100, 1);
    g->move(120, 120, 1);
    EXPECT_TRUE(isAt(knife, 600, 600));
    g->up(120, 120, 1);
    g->run(0.6);
    EXPECT_TRUE(isAt(knife, 600, 600));  // still in the first finger
    EXPECT_EQ(knife->getOpacity(), 254);
    eng::Vec2 fruit = g->centre("wholeFruit[1]");
    g->move(fruit.x, fruit.y, 0);  // the first finger reaches the banana: a cut, without lifting
    EXPECT_GT(knife->getPositionX(), 10000);
    g->up(fruit.x, fruit.y, 0);
    g->run(2.0);
    EXPECT_EQ(visiblePieces(*g, "bananaFrames", 2, 10), (std::set<int>{2, 3}));
}

// The settings gear switches input off for a moment; a lift in that moment still counts once input is back:
// the knife goes home as if released, never hangs in the air, and is ready for the next finger.
TEST(JuiceCutting, AKnifeWhoseLiftCameWhileInputWasOffGoesHomeWhenInputIsBack) {
    auto g = startJuiceS1();
    chooseFruit(*g, 1);
    g->run(3.2);
    auto* knife = g->node("knife");
    const eng::Vec2 home = knife->getPosition();
    g->down(670, 376, 0);
    g->move(600, 600, 0);
    eng::Vec2 gear = g->centre("panelButtons[1]");
    g->down(gear.x, gear.y, 1);  // the settings gear switches input off for a moment...
    g->up(gear.x, gear.y, 1);
    g->up(600, 600, 0);  // ...while this finger lifts
    EXPECT_TRUE(isAt(knife, 600, 600));
    g->run(1.2);
    EXPECT_TRUE(isAt(knife, home.x, home.y));
    EXPECT_EQ(knife->getOpacity(), 255);
    const eng::Vec2 fruit = g->centre("wholeFruit[1]");
    g->down(home.x, home.y, 2);
    g->move(fruit.x, fruit.y, 2);
    g->up(fruit.x, fruit.y, 2);
    EXPECT_GT(knife->getPositionX(), 10000);
    g->run(2.0);
    EXPECT_EQ(visiblePieces(*g, "bananaFrames", 2, 10), (std::set<int>{2, 3}));
}

TEST(JuiceCutting, AFifthBananaCutOnlyHidesTheKnifeAndPlaysTheDropSound) {
    auto g = startJuiceS1();
    chooseFruit(*g, 1);
    g->run(3.2);
    for (int i = 0; i < 4; ++i) {
        cut(*g);
        g->run(2.0);
    }
    auto* knife = g->node("knife");
    EXPECT_TRUE(isAt(knife, 670, 376));
    EXPECT_EQ(knife->getOpacity(), 255);
    int drops = sfx(*g, "pick_up_item.mp3");
    cut(*g);
    EXPECT_GT(knife->getPositionX(), 10000);
    g->run(3.0);
    EXPECT_EQ(sfx(*g, "pick_up_item.mp3"), drops + 1);
    EXPECT_EQ(sfx(*g, "LevelComplete.mp3"), 1);
    EXPECT_EQ(visiblePieces(*g, "bananaFrames", 2, 10), (std::set<int>{10}));
    EXPECT_GT(knife->getPositionX(), 10000);
}

TEST(JuiceCutting, NextAsksForTheInterstitialAndOpensTheBlendingStage) {
    auto g = startJuiceS1();
    chooseFruit(*g, 3);
    g->run(3.2);
    cut(*g);
    g->run(3.5);
    cut(*g);
    g->run(1.0);
    g->tap(705, 860);  // Next has not come in yet: nothing
    EXPECT_EQ(count(g->events("ad.show"), "placement", "gameover"), 0);
    g->run(4.0);
    g->tapNode("nextButton");
    g->run(0.3);
    EXPECT_EQ(count(g->events("ad.show"), "placement", "gameover"), 1);
    g->run(1.2);
    EXPECT_EQ(g->scene(), "Juice_S2");
    EXPECT_EQ(FRUITENO, 3);
}

// Random touches of up to three fingers, aimed mostly at the things a child would grab, must never break a
// juice stage: afterwards the stage can still be played to its end the ordinary way.
class JuiceStagesUnderRandomTouches : public ::testing::TestWithParam<const char*> {};

namespace {

int levelCompletes(Game& g) { return sfx(g, "LevelComplete.mp3"); }

bool ready(Game& g, const std::string& name, int marker = 255) {
    auto* n = g.node(name);
    return n && n->getOpacity() == marker;
}

// One ordinary move of whichever step the stage waits for; otherwise a short wait.
void playOn(Game& g) {
    const std::string scene = g.scene();
    if (scene == "Juice_S1") {
        auto* knife = g.node("knife");
        auto* panel = g.node("fruitPanel");
        if (knife && isAt(knife, 3670, 376) && panel && panel->getNumberOfRunningActions() == 0 &&
            isAt(panel, 384, 703)) {
            chooseFruit(g, 4, false);
        } else if (ready(g, "knife") && eng::fingerCanReach(*g.node("knife"))) {
            cut(g);
            return;
        }
    } else if (scene == "Juice_S2") {
        if (ready(g, "bowl")) return g.dragNode("bowl", "jug", 0.3);
        if (ready(g, "waterJug")) return g.dragNode("waterJug", "jug", 0.3);
        if (ready(g, "jug")) return g.dragNode("jug", "mixerDropZone", 0.3);
        if (ready(g, "mixerButton") || ready(g, "mixerButton", 253)) return g.tapNode("mixerButton");
    } else if (scene == "Juice_S4") {
        eng::Vec2 glass = g.centre("glassBack");
        g.down(glass.x, glass.y, 0);
        g.run(1.0);
        g.up(glass.x, glass.y, 0);
        return;
    }
    g.run(0.25);
}

}  // namespace

TEST_P(JuiceStagesUnderRandomTouches, TheStageCanStillBeFinished) {
    const std::string start = GetParam();
    const std::vector<std::string> targets = {
        "knife",  "wholeFruit[1]", "wholeFruit[4]", "wholeFruit[5]", "wholeFruit[6]", "fruitButtons[4]",
        "fruitButtons[5]", "fruitButtons[6]", "bowl", "jug", "waterJug", "mixerButton", "mixerDropZone",
        "glassBack", "nextButton"};
    for (unsigned seed = 1; seed <= 6; ++seed) {
        Game g({.start = start, .sets = {}, .seed = seed});
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return int(rng() % unsigned(n)); };
        bool down[3] = {false, false, false};
        for (int frame = 0; frame < 60 * 20 && g.scene() == start; ++frame) {
            int finger = pick(3);
            eng::Vec2 p{float(pick(768)), float(pick(1024))};
            if (pick(4) != 0) {
                auto* n = g.node(targets[size_t(pick(int(targets.size())))]);
                if (n) p = g.centre(n->getName()) + eng::Vec2{float(pick(41) - 20), float(pick(41) - 20)};
            }
            // On the screen, below the settings strip (its home button would end the run early).
            p = {std::clamp(p.x, 0.0f, 768.0f), std::clamp(p.y, 0.0f, 890.0f)};
            int what = pick(10);
            if (what < 2) {
                g.down(p.x, p.y, finger);
                down[finger] = true;
            } else if (what == 2 && down[finger]) {
                g.up(p.x, p.y, finger);
                down[finger] = false;
            } else if (what < 7 && down[finger]) {
                g.move(p.x, p.y, finger);
            } else {
                g.frames(1);
            }
        }
        for (int f = 0; f < 3; ++f)
            if (down[f]) g.up(0, 0, f);
        g.run(1.0);
        if (g.scene() != start) continue;  // the random touches finished the stage and pressed Next
        while (levelCompletes(g) == 0 && g.time() < 150) playOn(g);
        EXPECT_GE(levelCompletes(g), 1) << start << ", seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, JuiceStagesUnderRandomTouches, ::testing::Values("Juice_S1", "Juice_S2", "Juice_S4"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
