// The pancake frying stage: the stove switch's three states, the oil, four rounds of scoop, pour, flip and
// serve onto the stack, the stove off and the way on without an ad.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "Harness.h"
#include "Host.h"
#include "Node.h"
#include "Texture.h"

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
    return runUntil(g, [&] { return opacity(g, name) == marker; }, 30);
}

// The opacity of a sprite's picture at a point of the picture (x from the left, y from the top).
int pictureAlpha(eng::Node* node, int x, int y) {
    auto* sprite = dynamic_cast<eng::Sprite*>(node);
    if (!sprite || !sprite->getTexture()) return -1;
    SDL_Surface* pixels = sprite->getTexture()->pixels();
    if (!pixels || x < 0 || y < 0 || x >= pixels->w || y >= pixels->h) return -1;
    const auto* row = static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch;
    return row[4 * x + 3];
}

std::unique_ptr<Game> startPancakeS2() { return std::make_unique<Game>(GameOptions{.start = "Pancake_S2"}); }

// Stove on and the oil in: the spoon comes for the first pancake.
void upToTheSpoon(Game& g) {
    ASSERT_TRUE(ready(g, "stoveKnob"));
    g.tapNode("stoveKnob");
    ASSERT_TRUE(ready(g, "oilBottle"));
    g.dragNode("oilBottle", "panZone", 0.3);
}

// One pancake from the spoon's arrival to the serving spatula's return.
void onePancake(Game& g) {
    ASSERT_TRUE(ready(g, "batterSpoon"));
    g.tapNode("batterSpoon");
    ASSERT_TRUE(ready(g, "batterSpoon", 253));
    g.dragNode("batterSpoon", "panZone", 0.3);
    ASSERT_TRUE(ready(g, "flipSpatula"));
    g.dragNode("flipSpatula", "panZone", 0.3);
    ASSERT_TRUE(ready(g, "serveSpatula"));
    g.dragNode("serveSpatula", "panZone", 0.3);
}

}  // namespace

TEST(PancakeFrying, TheStoveSwitchWaitsForThePanAndTheTapHandComesToItAt2_7s) {
    auto g = startPancakeS2();
    g->run(1.0);
    g->tapNode("stoveKnob");  // the pan is still on its way
    g->run(0.5);
    EXPECT_EQ(g->node("stoveKnob")->imageName(), "Omlet2_stove_btn_off.png");
    EXPECT_FALSE(g->node("stoveGlow")->isVisible());
    EXPECT_EQ(sfx(*g, "pick_up_tool.mp3"), 0);
    EXPECT_TRUE(at(g->node("oilBottle"), 2581, 698));

    g->run(1.05);  // 2.55 s: still landing
    EXPECT_EQ(opacity(*g, "stoveKnob"), 254);
    g->run(0.1);
    EXPECT_EQ(opacity(*g, "stoveKnob"), 255);
    EXPECT_TRUE(at(g->node("panBack"), 290, 447));
    EXPECT_TRUE(at(g->node("tapHand"), 2705, 510));
    g->run(0.1);
    EXPECT_TRUE(at(g->node("tapHand"), 450, 246));
    EXPECT_EQ(sfx(*g, "pick_up_item.mp3"), 1);

    g->tapNode("stoveKnob");
    EXPECT_EQ(g->node("stoveKnob")->imageName(), "Omlet2_stove_btn_on.png");
    EXPECT_EQ(opacity(*g, "stoveKnob"), 254);
    EXPECT_TRUE(g->node("stoveGlow")->isVisible());
    EXPECT_TRUE(g->node("stoveFlame")->isVisible());
    EXPECT_TRUE(at(g->node("tapHand"), 10000, 10000));
    EXPECT_EQ(sfx(*g, "pick_up_tool.mp3"), 1);
    g->tapNode("stoveKnob");  // on already: nothing
    EXPECT_EQ(sfx(*g, "pick_up_tool.mp3"), 1);
    g->run(2.4);
    EXPECT_EQ(opacity(*g, "oilBottle"), 254);
    g->run(0.15);
    EXPECT_EQ(opacity(*g, "oilBottle"), 255);
    EXPECT_EQ(sfx(*g, "Add oil to pan.mp3"), 1);
    EXPECT_TRUE(g->node("hintHand")->getNumberOfRunningActions() > 0);
}

TEST(PancakeFrying, AChildFasterThanTheTapHandDoesNotGetItBackOverTheLitStove) {
    auto g = startPancakeS2();
    g->run(2.62);
    g->tapNode("stoveKnob");
    g->run(0.3);
    EXPECT_TRUE(at(g->node("tapHand"), 10000, 10000));
}

TEST(PancakeFrying, TheOilBottleLetGoOutsideThePanComesBackAndTheHintStartsAgain) {
    auto g = startPancakeS2();
    ASSERT_TRUE(ready(*g, "stoveKnob"));
    g->tapNode("stoveKnob");
    ASSERT_TRUE(ready(*g, "oilBottle"));
    g->drag(581, 698, 700, 800, 0.2);
    EXPECT_FALSE(g->node("hintHand")->isVisible());
    g->run(0.55);
    EXPECT_TRUE(at(g->node("oilBottle"), 581, 698));
    EXPECT_EQ(opacity(*g, "oilBottle"), 255);
    EXPECT_GT(g->node("hintHand")->getNumberOfRunningActions(), 0);

    g->dragNode("oilBottle", "panZone", 0.3);
    g->run(0.35);
    EXPECT_FLOAT_EQ(g->node("oilBottle")->getRotation(), -135);
    ASSERT_EQ(sfx(*g, "snd_Oil.mp3"), 1);
    EXPECT_EQ(g->events("sfx.play").back()["loop"], false);  // once, not looped
    g->run(7.3);  // the bottle has left for good and the bowl comes
    EXPECT_TRUE(at(g->node("oilBottle"), 2461, 678));
    EXPECT_FLOAT_EQ(g->node("panOil")->getScaleX(), 1.0f);
    EXPECT_EQ(sfx(*g, "particle.mp3"), 1);
    g->run(2.5);
    EXPECT_TRUE(at(g->node("batterBowl"), 170, 698));
    EXPECT_FALSE(eng::fingerCanReach(*g->node("oilBottle")));  // gone for good, and locked
    EXPECT_EQ(opacity(*g, "oilBottle"), 254);
}

TEST(PancakeFrying, ASpoonLetGoOutsideThePanComesBackStillFullAndPoursWithoutAnotherScoop) {
    auto g = startPancakeS2();
    upToTheSpoon(*g);
    ASSERT_TRUE(ready(*g, "batterSpoon"));
    EXPECT_TRUE(at(g->node("batterSpoon"), 226, 765));
    EXPECT_TRUE(at(g->node("tapHand"), 316, 772));
    g->tapNode("batterSpoon");
    EXPECT_TRUE(at(g->node("tapHand"), 10000, 10000));
    EXPECT_EQ(opacity(*g, "batterSpoon"), 254);
    g->run(0.75);
    EXPECT_EQ(opacity(*g, "batterSpoon"), 254);
    g->run(0.1);
    EXPECT_EQ(opacity(*g, "batterSpoon"), 253);
    EXPECT_EQ(opacity(*g, "spoonBatter"), 255);
    EXPECT_GT(g->node("hintHand")->getNumberOfRunningActions(), 0);
    g->run(0.5);
    EXPECT_NEAR(g->node("bowlBatter")->getScaleX(), 0.9f, 1e-4);
    EXPECT_NEAR(g->node("bowlBatter")->getPositionY(), 130, 1e-3);

    const eng::Vec2 home = g->node("batterSpoon")->getPosition();
    g->drag(home.x, home.y, 120, 860, 0.2);  // never near the pan
    EXPECT_TRUE(at(g->node("hintHand"), 10000, 10000));
    g->run(0.55);
    EXPECT_TRUE(at(g->node("batterSpoon"), home.x, home.y));
    EXPECT_EQ(opacity(*g, "batterSpoon"), 253);
    EXPECT_EQ(opacity(*g, "spoonBatter"), 255);
    EXPECT_EQ(g->node("hintHand")->getNumberOfRunningActions(), 0);  // the hint does not come back
    g->tapNode("batterSpoon");  // a tap takes it up and lets it go: no second scoop
    g->run(0.55);
    EXPECT_EQ(opacity(*g, "batterSpoon"), 253);
    EXPECT_NEAR(g->node("bowlBatter")->getScaleX(), 0.9f, 1e-4);

    const eng::Vec2 pan = g->centre("panZone");
    g->down(home.x, home.y);
    g->move(pan.x, pan.y);  // dropped the moment the finger is over the pan
    EXPECT_TRUE(at(g->node("batterSpoon"), 462, 527));
    g->up(pan.x, pan.y);
    g->run(1.8);
    EXPECT_FLOAT_EQ(g->node("panPancake")->getScaleX(), 1.0f);
    EXPECT_EQ(sfx(*g, "snd_fry.mp3"), 1);
    EXPECT_FALSE(g->node("bubbles")->isVisible());
    g->run(0.15);
    EXPECT_TRUE(g->node("bubbles")->isVisible());
    EXPECT_EQ(sfx(*g, "snd_fry.mp3"), 2);
    // While it fries every tool is away, out of a finger's reach.
    for (const char* tool : {"batterSpoon", "flipSpatula"})
        EXPECT_FALSE(eng::fingerCanReach(*g->node(tool))) << tool;
    g->run(6.0);
    EXPECT_EQ(g->node("panPancake")->imageName(), "Pancake2_pan_ani3.png");
    EXPECT_TRUE(at(g->node("flipSpatula"), 2581, 698));
}

TEST(PancakeFrying, FourPancakesStackUpAndNextComesOnlyAfterTheStoveIsOffWithoutAnAd) {
    auto g = startPancakeS2();
    upToTheSpoon(*g);
    for (int k = 1; k <= 4; ++k) {
        onePancake(*g);
        if (::testing::Test::HasFatalFailure()) return;
        g->run(1.1);  // the pancake leaves the pan on the spatula
        EXPECT_FALSE(g->node("panPancake")->isVisible());
        EXPECT_TRUE(g->node("spatulaPancake")->isVisible());
        EXPECT_TRUE(at(g->node("servingPlate"), 581, 659));
        g->run(1.5);  // on the plate
        EXPECT_FALSE(g->node("spatulaPancake")->isVisible());
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(g->node("platePancakes[" + std::to_string(i) + "]")->isVisible(), i <= k) << k << " " << i;
        g->run(2.6);
    }
    EXPECT_NEAR(g->node("bowlBatter")->getScaleX(), 0.6f, 1e-4);
    EXPECT_NEAR(g->node("bowlBatter")->getPositionY(), 100, 1e-3);
    // No fifth spoon: the tap hand shows the switch, which may now be turned off.
    EXPECT_TRUE(at(g->node("tapHand"), 450, 246));
    EXPECT_EQ(opacity(*g, "stoveKnob"), 253);
    EXPECT_TRUE(at(g->node("batterSpoon"), 10462, 507));
    g->run(3);
    EXPECT_TRUE(at(g->node("nextButton"), 2705, 860));
    EXPECT_EQ(sfx(*g, "LevelComplete.mp3"), 0);

    g->tapNode("stoveKnob");
    EXPECT_EQ(g->node("stoveKnob")->imageName(), "Omlet2_stove_btn_off.png");
    EXPECT_FALSE(g->node("stoveGlow")->isVisible());
    EXPECT_FALSE(g->node("stoveFlame")->isVisible());
    EXPECT_FALSE(g->node("bubbles")->isVisible());
    EXPECT_TRUE(at(g->node("tapHand"), 10000, 10000));
    g->run(0.25);
    EXPECT_EQ(sfx(*g, "LevelComplete.mp3"), 0);
    g->run(0.1);
    EXPECT_EQ(sfx(*g, "LevelComplete.mp3"), 1);
    g->run(2.0);
    EXPECT_TRUE(at(g->node("nextButton"), 705, 860));
    g->tapNode("nextButton");
    g->tapNode("nextButton");
    g->run(1.5);
    EXPECT_EQ(g->scene(), "Pancake_S3");
    EXPECT_EQ(count(g->events("ad.show"), "placement", "gameover"), 0);
    EXPECT_EQ(count(g->events("ad.show"), "placement", "rewarded"), 0);
    EXPECT_EQ(count(g->events("scene.replace"), "scene", "Pancake_S3"), 1);
}

TEST(PancakeFrying, TheOiledPanLooksOiledAndEmptyNotLikeAPancakeAlreadyInIt) {
    auto g = startPancakeS2();
    if (!g->node("panOil") || !dynamic_cast<eng::Sprite*>(g->node("panOil"))->getTexture())
        GTEST_SKIP() << "no pictures yet";
    // The oil is a film the dark pan shows through, wherever it lies; the batter covers the pan.
    eng::Node* oil = g->node("panOil");
    const eng::Size size = oil->getContentSize();
    for (auto [fx, fy] : {std::pair{0.5f, 0.47f}, std::pair{0.3f, 0.5f}, std::pair{0.7f, 0.6f}}) {
        const int a = pictureAlpha(oil, int(fx * size.width), int(fy * size.height));
        EXPECT_GT(a, 40) << fx << " " << fy;
        EXPECT_LT(a, 150) << fx << " " << fy;
    }
    eng::Node* pancake = g->node("panPancake");
    const eng::Size ps = pancake->getContentSize();
    EXPECT_EQ(pictureAlpha(pancake, int(ps.width / 2), int(ps.height / 2)), 255);
}
