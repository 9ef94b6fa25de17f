// The decoration mechanism the dishes share: category row, panels and their lock, video badges, choosing,
// completion and the way out. Driven through the juice scene and through a small plate dish made here.
#include <gtest/gtest.h>

#include <functional>

#include "DecorationHelpers.h"
#include "app/Globals.h"
#include "app/SceneRegistry.h"
#include "stages/decoration/DecorationStage.h"

using namespace deco_test;
using tavolette::test::GameOptions;

namespace {

int fixturePlate = 1, fixtureSauce = 1, fixtureSnacks = 1;

// A three-category plate dish with the usual timings, shown with the juice thumbnails; its rate button taps
// and its card's Next gives the settings back, so both of those rules are seen.
class DecorationFixture : public DecorationStage {
public:
    DecorationFixture() {
        values.nextScene = "LevelScreen";
        values.adBeforeNext = Ad::Full;
        decoration.categories = {
            {.button = "BT_plate.png", .startX = 234, .restX = 234, .thumbnails = "Juice3_Pnl_1_%d.png",
             .chosenImage = "Deco_Plate_Use_%d.png", .voice = "dec_Plate.mp3", .choice = &fixturePlate,
             .decorPosition = {224, 500}, .decorImage = "Omlet3_plate.png"},
            {.button = "BT_sauce.png", .startX = 384, .restX = 384, .thumbnails = "Juice3_Pnl_2_%d.png",
             .chosenImage = "Deco_Souce_Use_%d.png", .voice = "dec_Sauce.mp3", .choice = &fixtureSauce,
             .decorPosition = {593, 430}, .decorZ = 0, .decorImage = "", .decorVisible = false},
            {.button = "BT_snacks.png", .startX = 535, .restX = 534, .thumbnails = "Juice3_Pnl_1_%d.png",
             .chosenImage = "Deco_Snake_Use_%d.png", .voice = "dec_Snacks.mp3", .choice = &fixtureSnacks,
             .decorPosition = {593, 605}, .decorZ = 0, .decorImage = "", .decorVisible = false},
        };
        decoration.rateButtonSound = true;
        decoration.photoNextRestoresSettingTouch = true;
    }
    static std::shared_ptr<DecorationFixture> createScene() { return tavolette::createScene<DecorationFixture>(); }
    std::string sceneName() const override { return "DecorationFixture"; }
};

}  // namespace

TAVOLETTE_REGISTER_SCENE(DecorationFixture)

namespace {

GameOptions fixture() {
    fixturePlate = fixtureSauce = fixtureSnacks = 1;
    return {.start = "DecorationFixture", .sets = {}};
}

struct Dish {
    const char* name;
    std::function<GameOptions()> options;
    std::function<void(Game&)> ready;  // until the category row reacts
    double lock;
    const char* firstVoice;
    const char* secondVoice;
};

const Dish kDishes[] = {
    {"juice", [] { return GameOptions{.start = "Juice_S3", .sets = {{"FRUITENO", "2"}}}; }, pourJuice, 4.03,
     "dec_Sticker.mp3", "dec_Straw.mp3"},
    {"plate dish", fixture, [](Game& g) { g.run(1.55); }, 3.62, "dec_Plate.mp3", "dec_Sauce.mp3"},
};

void expectAt(Game& g, const std::string& name, float x, float y) {
    auto* n = g.node(name);
    ASSERT_NE(n, nullptr) << name;
    EXPECT_NEAR(n->getPositionX(), x, 0.5f) << name;
    EXPECT_NEAR(n->getPositionY(), y, 0.5f) << name;
}

}  // namespace

TEST(DecorationPanels, ACategoryTapLocksTheRowUntilTheTeaserIsOver) {
    for (const Dish& d : kDishes) {
        SCOPED_TRACE(d.name);
        Game g(d.options());
        d.ready(g);
        ASSERT_EQ(opacity(g, "categoryButtons[1]"), 255);
        ASSERT_EQ(opacity(g, "categoryButtons[2]"), 255);
        const double t0 = g.time();
        g.tapNode("categoryButtons[1]");
        EXPECT_EQ(sfx(g, "tap.mp3"), 1);
        g.run(2.1);
        expectAt(g, "itemPanels[1]", 384, 785);
        EXPECT_EQ(sfx(g, d.firstVoice), 1);

        // Just before the lock ends the other category does not open...
        g.run(d.lock - 0.05 - (g.time() - t0));
        EXPECT_EQ(opacity(g, "categoryButtons[2]"), 254);
        g.tapNode("categoryButtons[2]");
        EXPECT_EQ(sfx(g, "tap.mp3"), 1);
        // ...just after it, it does, and the open one goes back up.
        g.run(d.lock + 0.05 - (g.time() - t0));
        EXPECT_EQ(opacity(g, "categoryButtons[2]"), 255);
        EXPECT_EQ(opacity(g, "itemPanels[2]"), 255);
        g.tapNode("categoryButtons[2]");
        EXPECT_EQ(sfx(g, "tap.mp3"), 2);
        g.run(2.1);
        expectAt(g, "itemPanels[2]", 384, 785);
        EXPECT_GT(g.node("itemPanels[1]")->getPositionY(), 1024);

        // The open category again: up, down, teaser and voice once more.
        g.run(2.0);
        EXPECT_EQ(sfx(g, d.secondVoice), 1);
        g.tapNode("categoryButtons[2]");
        g.run(0.4);
        EXPECT_GT(g.node("itemPanels[2]")->getPositionY(), 785);
        g.run(1.7);
        expectAt(g, "itemPanels[2]", 384, 785);
        EXPECT_EQ(sfx(g, d.secondVoice), 2);
    }
}

TEST(DecorationPanels, TheTeaserSlidesTheStripAndBringsItBack) {
    Game g(fixture());
    g.run(1.55);
    g.tapNode("categoryButtons[1]");
    g.run(2.6);  // the panel is down after 1.6 s, the strip at its far point 1.0 s later
    EXPECT_NEAR(g.node("itemButtons[3][1]")->getPositionX(), 1215 - 4.5f * 160, 15);
    g.run(1.0);
    // Eight 160-wide cells and 15 units at either end: the first thumbnail 95 in from the right end, the last
    // 95 in from the left, so that scrolled to either end the strip shows its end cell whole.
    for (int n = 1; n <= 8; ++n) EXPECT_NEAR(g.node(idx("itemButtons", 1, n))->getPositionX(), 1215 - (n - 1) * 160, 0.5f);
    auto* list = dynamic_cast<eng::ScrollView*>(g.node("itemLists[1]"));
    ASSERT_NE(list, nullptr);
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().width, 1310);
}

TEST(DecorationBadges, OddItemsNeedAVideoAndOpenOnlyWhenOneIsReady) {
    for (bool ready : {false, true}) {
        SCOPED_TRACE(ready ? "video ready" : "no video");
        Game g({.start = "Juice_S3", .sets = {{"FRUITENO", "2"}}, .rewardedNever = !ready});
        SKIP_WITHOUT_PICTURE(g, "itemButtons[1][3]");
        for (int c = 1; c <= 2; ++c)
            for (int n = 1; n <= 8; ++n)
                EXPECT_EQ(g.node(idx("videoBadges", c, n))->isVisible(), n % 2 == 1) << c << "," << n;
        pourJuice(g);
        openPanel(g, 1);

        // Beside its badge, a locked thumbnail asks for the video just as the badge does.
        size_t queries = g.events("ad.query").size();
        tapItem(g, 1, 3, 0.1f, 0.1f);
        g.frames(1);
        EXPECT_GT(g.events("ad.query").size(), queries);  // asked afresh on the press
        EXPECT_EQ(g.node("videoBadges[1][3]")->isVisible(), !ready);
        EXPECT_EQ(count(g.events("ad.show"), "placement", "rewarded"), ready ? 1 : 0);
        EXPECT_FALSE(g.node("decorSprites[1]")->isVisible());  // the badge press itself chooses nothing

        tapItem(g, 1, 3);
        g.frames(1);
        EXPECT_EQ(g.node("decorSprites[1]")->isVisible(), ready);
        EXPECT_EQ(JSTICKER, ready ? 3 : 2);
        EXPECT_EQ(count(g.events("ad.show"), "placement", "rewarded"), ready ? 1 : 0);
    }
}

// With no video to offer, a locked item still answers a tap: its badge wiggles, with a soft sound, once for a
// tap (a tap during the wiggle adds nothing) and again for the next. With a video ready it asks for the video.
TEST(DecorationBadges, ALockedItemWithNoVideoWigglesItsBadgeWithASoftSound) {
    for (bool ready : {false, true}) {
        SCOPED_TRACE(ready ? "video ready" : "no video");
        Game g({.start = "Juice_S3", .sets = {{"FRUITENO", "2"}}, .rewardedNever = !ready});
        SKIP_WITHOUT_PICTURE(g, "itemButtons[1][3]");
        pourJuice(g);
        openPanel(g, 1);
        auto* badge = g.node("videoBadges[1][3]");
        tapItem(g, 1, 3);
        g.frames(3);
        EXPECT_EQ(sfx(g, "locked.mp3"), ready ? 0 : 1);
        if (ready) continue;
        EXPECT_LT(badge->getRotation(), -1);  // turning away
        tapItem(g, 1, 3);
        EXPECT_EQ(sfx(g, "locked.mp3"), 1);
        g.run(0.5);
        EXPECT_FLOAT_EQ(badge->getRotation(), 0);
        EXPECT_TRUE(badge->isVisible());
        EXPECT_FLOAT_EQ(badge->getScaleX(), 0.7f);
        tapItem(g, 1, 3);
        EXPECT_EQ(sfx(g, "locked.mp3"), 2);
        EXPECT_EQ(count(g.events("ad.show"), "placement", "rewarded"), 0);
    }
}

TEST(DecorationChoosing, PlateDishCompletesOnceWhateverTheOrderAndTheCardFollows) {
    Game g(fixture());
    for (const char* n : {"itemButtons[1][4]", "itemButtons[2][6]", "itemButtons[3][4]"}) SKIP_WITHOUT_PICTURE(g, n);
    expectAt(g, "categoryButtons[3]", 535, -1242);
    g.run(1.05);
    EXPECT_EQ(sfx(g, "z_Decorationtime.mp3"), 1);
    g.run(0.5);
    expectAt(g, "categoryButtons[3]", 534, 242);
    EXPECT_EQ(opacity(g, "decorSprites[1]"), 254);
    EXPECT_EQ(g.node("decorSprites[1]")->imageName(), "Omlet3_plate.png");

    for (int c : {3, 1}) {
        openPanel(g, c, 3.62);
        tapItem(g, c, 4);
        // The sparkle bursts where the choice lands.
        const eng::Vec2 sparkle = g.node("sparkle")->getPosition();
        const eng::Vec2 item = g.node("decorSprites[" + std::to_string(c) + "]")->getPosition();
        EXPECT_NEAR(sparkle.x, item.x, 0.5) << c;
        EXPECT_NEAR(sparkle.y, item.y, 0.5) << c;
    }
    EXPECT_EQ(fixtureSnacks, 4);
    EXPECT_EQ(fixturePlate, 4);
    EXPECT_EQ(opacity(g, "decorSprites[1]"), 255);
    EXPECT_EQ(g.node("photoDecorSprites[1]")->imageName(), "Deco_Plate_Use_4.png");
    EXPECT_EQ(opacity(g, "nextButton"), 254);
    openPanel(g, 2, 3.62);
    tapItem(g, 2, 6);
    EXPECT_EQ(fixtureSauce, 6);
    EXPECT_EQ(g.node("photoDecorSprites[2]")->imageName(), "Deco_Souce_Use_6.png");
    EXPECT_EQ(opacity(g, "nextButton"), 255);  // a plate dish enables Next at once
    EXPECT_EQ(sfx(g, "LevelComplete.mp3"), 0);
    g.run(0.1);
    EXPECT_EQ(sfx(g, "LevelComplete.mp3"), 1);

    // A second choice in a category replaces the item everywhere but does not complete again.
    tapItem(g, 2, 8);
    g.run(0.2);
    EXPECT_EQ(fixtureSauce, 8);
    EXPECT_EQ(g.node("decorSprites[2]")->imageName(), "Deco_Souce_Use_8.png");
    EXPECT_EQ(g.node("photoDecorSprites[2]")->imageName(), "Deco_Souce_Use_8.png");
    EXPECT_EQ(sfx(g, "LevelComplete.mp3"), 1);
    g.run(2.0);
    expectAt(g, "cameraButton", 705, 760);
    EXPECT_EQ(opacity(g, "cameraButton"), 255);
}

// A category tapped just before Next would name itself a moment later: by then the scene is fading out, and a
// scene being replaced starts no sound, so its name is not said over the next scene.
TEST(DecorationLeaving, ACategoryTappedJustBeforeNextSaysNothingOverTheNextScene) {
    Game g(fixture());
    for (const char* n : {"itemButtons[1][2]", "itemButtons[2][2]", "itemButtons[3][2]"}) SKIP_WITHOUT_PICTURE(g, n);
    g.run(1.55);
    for (int c = 1; c <= 3; ++c) {
        openPanel(g, c, 3.62);
        tapItem(g, c, 2);
    }
    g.run(2.5);  // Next flies in
    const int named = sfx(g, "dec_Sauce.mp3");
    g.tapNode("categoryButtons[2]");  // its panel comes down and names it 1.6 s later: the fade is on by then
    g.run(0.5);
    g.tapNode("nextButton");
    g.run(3.0);
    EXPECT_EQ(g.scene(), "LevelScreen");
    EXPECT_EQ(sfx(g, "dec_Sauce.mp3"), named);
}

TEST(DecorationLeaving, NextGoesOnceWithItsAdAndTheCardsRulesFollowTheDish) {
    {
        SCOPED_TRACE("Next on the scene, pressed twice");
        Game g(fixture());
        for (const char* n : {"itemButtons[1][2]", "itemButtons[2][2]", "itemButtons[3][2]"}) SKIP_WITHOUT_PICTURE(g, n);
        g.run(1.55);
        for (int c = 1; c <= 3; ++c) {
            openPanel(g, c, 3.62);
            tapItem(g, c, 2);
        }
        g.run(2.5);  // Next flies in
        const eng::Vec2 next = g.centre("nextButton");
        g.tapNode("nextButton");
        g.tap(next.x, next.y);  // again, as the fade begins
        g.run(0.25);
        EXPECT_EQ(count(g.events("ad.show"), "placement", "gameover"), 1);
        EXPECT_EQ(g.scene(), "LevelScreen");
    }
    {
        SCOPED_TRACE("the card of a dish whose rate button taps and whose Next gives the settings back");
        Game g(fixture());
        for (const char* n : {"itemButtons[1][2]", "itemButtons[2][2]", "itemButtons[3][2]"}) SKIP_WITHOUT_PICTURE(g, n);
        g.run(1.55);
        for (int c = 1; c <= 3; ++c) {
            openPanel(g, c, 3.62);
            tapItem(g, c, 2);
        }
        g.run(2.1);
        g.tapNode("cameraButton");
        EXPECT_EQ(SETTINGTOUCH, 0);
        g.run(1.2);
        int taps = sfx(g, "tap.mp3");
        g.tapNode("photoRateButton");
        EXPECT_EQ(sfx(g, "tap.mp3"), taps + 1);
        g.run(0.3);
        ASSERT_TRUE(g.passGate());
        EXPECT_EQ(g.events("url.open").size(), 1u);
        g.tapNode("photoNextButton");
        EXPECT_EQ(SETTINGTOUCH, 1);
        g.run(0.25);
        EXPECT_EQ(g.scene(), "LevelScreen");
    }
}

// The photo card is a framed photo: nothing of the card shows past the frame, and the title board hangs inside
// the frame's opening instead of over its top.
TEST(DecorationPhotoCard, NothingSpillsPastTheFrameAndTheTitleHangsInsideIt) {
    for (const char* scene : {"Juice_S3", "Pancake_S3", "Omlet_S3", "EggToast_S3", "BaconHam_S2"}) {
        SCOPED_TRACE(scene);
        Game g({.start = scene, .sets = {{"FRUITENO", "2"}}});
        auto* frame = g.node("photoFrame");
        ASSERT_NE(frame, nullptr);
        if (frame->getContentSize().width == 0) GTEST_SKIP() << "no photo frame picture yet";
        // In the card's own space; the card's scale does not matter.
        const eng::Rect outer = frame->getBoundingBox();
        const float border = DecorationStage::kPhotoFrameBorder * DecorationStage::kPhotoFrameScale;
        const eng::Rect bg = g.node("photoBackground")->getBoundingBox();
        EXPECT_GT(bg.minX(), outer.minX());
        EXPECT_LT(bg.maxX(), outer.maxX());
        EXPECT_GT(bg.minY(), outer.minY());
        EXPECT_LT(bg.maxY(), outer.maxY());
        // The table picture still fills the opening: it reaches under the border.
        EXPECT_LT(bg.minX(), outer.minX() + border);
        EXPECT_GT(bg.maxY(), outer.maxY() - border);
        for (const char* title : {"photoTitle", "photoTitle2"})
            EXPECT_LT(g.node(title)->getBoundingBox().maxY(), outer.maxY() - border) << title;
        // The card's own full-screen shade picture would show all round the frame.
        EXPECT_EQ(g.node("photoCard")->getOpacity(), 0);
    }
}
