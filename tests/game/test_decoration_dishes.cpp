// The four plate dishes' decoration scenes, driven through their rows of the dish table: the category row,
// choosing in any order, a second choice in place, the food above any plate, completion, the photo card's
// copies and the way on to eating with or without an interstitial.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DecorationHelpers.h"
#include "Engine.h"
#include "app/Globals.h"
#include "app/SceneRegistry.h"
#include "app/Settings.h"
#include "stages/common/DishTable.h"

using namespace deco_test;
using tavolette::DishCategory;
using tavolette::DishTable;
using tavolette::test::GameOptions;

namespace {

int interstitials(Game& g) { return count(g.events("ad.show"), "placement", "gameover"); }

void expectAt(Game& g, const std::string& name, eng::Vec2 at) {
    auto* n = g.node(name);
    ASSERT_NE(n, nullptr) << name;
    EXPECT_NEAR(n->getPositionX(), at.x, 0.5f) << name;
    EXPECT_NEAR(n->getPositionY(), at.y, 0.5f) << name;
}

// Whether scene child `a` was added before `b`: with their z-orders made equal for a moment, siblings sort by
// the order they were added in.
bool addedBefore(Game& g, const std::string& a, const std::string& b) {
    eng::Node *na = g.node(a), *nb = g.node(b);
    if (!na || !nb) {
        ADD_FAILURE() << a << " or " << b << " missing";
        return false;
    }
    const int za = na->getLocalZOrder(), zb = nb->getLocalZOrder();
    na->setLocalZOrder(zb);
    int ia = -1, ib = -1, i = 0;
    for (const auto& child : eng::Engine::get().getRunningScene()->getChildren()) {
        if (child.get() == na) ia = i;
        if (child.get() == nb) ib = i;
        ++i;
    }
    na->setLocalZOrder(za);
    return ia < ib;
}

// An even (free) item for category c, different for each category.
int itemFor(int c) { return 2 * (1 + (c - 1) % 4); }

bool hasThumbnails(Game& g, const DishTable& t) {
    for (int c = 1; c <= t.categoryCount(); ++c)
        for (int n : {itemFor(c), 8 - itemFor(c) + 2})
            if (!g.node(idx("itemButtons", c, n)) || g.node(idx("itemButtons", c, n))->getContentSize().width == 0)
                return false;
    return true;
}

// Every category chosen (the last one first) and the Next and camera buttons arrived.
void decorateAll(Game& g, const DishTable& t) {
    g.run(1.55);
    for (int c = t.categoryCount(); c >= 1; --c) {
        openPanel(g, c, 3.62);
        tapItem(g, c, itemFor(c));
    }
    g.run(2.2);
}

}  // namespace

TEST(DecorationDishes, EveryOrderCompletesOnceAndASecondChoiceReplacesInPlace) {
    for (const DishTable* table : tavolette::dishTables()) {
        const DishTable& t = *table;
        SCOPED_TRACE(t.decorationScene);
        Game g({.start = t.decorationScene});
        if (!hasThumbnails(g, t)) GTEST_SKIP() << t.decorationScene << " has no thumbnails yet";
        EXPECT_EQ(g.node("decorSprites[1]")->imageName(), "Omlet3_plate.png");
        g.run(1.05);
        EXPECT_EQ(sfx(g, "z_Decorationtime.mp3"), 1);
        g.run(0.5);
        for (int c = 1; c <= t.categoryCount(); ++c) {
            expectAt(g, idx("categoryButtons", c), {t.category(c).restX, 242});
            EXPECT_EQ(opacity(g, idx("categoryButtons", c)), 255);
        }

        // From the last category to the first: complete only with the last missing one.
        for (int c = t.categoryCount(); c >= 1; --c) {
            openPanel(g, c, 3.62);
            EXPECT_EQ(sfx(g, t.category(c).voice), 1);
            EXPECT_EQ(opacity(g, "nextButton"), 254);
            tapItem(g, c, itemFor(c));
            const DishCategory& cat = t.category(c);
            const std::string image = eng::format(cat.chosenImage.c_str(), itemFor(c));
            EXPECT_EQ(*cat.choice, itemFor(c));
            EXPECT_EQ(g.node(idx("decorSprites", c))->imageName(), image);
            EXPECT_EQ(g.node(idx("photoDecorSprites", c))->imageName(), image);
            EXPECT_EQ(opacity(g, idx("decorSprites", c)), 255);
            expectAt(g, idx("decorSprites", c), cat.decorPosition);
            if (cat.extra == DishCategory::Extra::SauceBowl) {
                EXPECT_TRUE(g.node("sauceBowlBack")->isVisible());
                EXPECT_TRUE(g.node("sauceBowlFront")->isVisible());
            }
            if (cat.extra == DishCategory::Extra::SnackPlate) EXPECT_TRUE(g.node("snackPlate")->isVisible());
        }
        EXPECT_EQ(opacity(g, "nextButton"), 255);
        EXPECT_EQ(sfx(g, "LevelComplete.mp3"), 0);
        g.run(0.1);
        EXPECT_EQ(sfx(g, "LevelComplete.mp3"), 1);

        // The food lies above whatever plate was chosen.
        eng::Node* dish = g.node("dish");
        ASSERT_NE(dish, nullptr);
        if (t.foodOnPlate)
            EXPECT_EQ(dish->getParent(), g.node("decorSprites[1]"));
        else
            EXPECT_GT(dish->getLocalZOrder(), g.node("decorSprites[1]")->getLocalZOrder());
        // The toast and the bacon and ham are laid on the table before the snack plate, the bowl and the
        // buttons, and before the bowl's front that shares their z-order; the omelette after the items.
        if (t.tableProps) {
            const bool first = t.decorationScene == "EggToast_S3" || t.decorationScene == "BaconHam_S2";
            EXPECT_EQ(addedBefore(g, "dish", "snackPlate"), first);
            EXPECT_EQ(addedBefore(g, "dish", "nextButton"), first);
            EXPECT_TRUE(addedBefore(g, "dish", "sauceBowlFront"));
            EXPECT_EQ(addedBefore(g, idx("decorSprites", t.categoryCount()), "dish"), !first);
        }

        // A second item in category 1 (the plate is still open): same place, same z-order, new picture and value.
        const int again = 8 - itemFor(1) + 2;
        eng::Node* plate = g.node("decorSprites[1]");
        const int z = plate->getLocalZOrder();
        tapItem(g, 1, again);
        g.run(0.2);
        EXPECT_EQ(*t.category(1).choice, again);
        EXPECT_EQ(plate->imageName(), eng::format(t.category(1).chosenImage.c_str(), again));
        EXPECT_EQ(plate->getLocalZOrder(), z);
        expectAt(g, "decorSprites[1]", t.category(1).decorPosition);
        EXPECT_EQ(sfx(g, "LevelComplete.mp3"), 1);

        // Next, pressed twice, leaves once for the eating stage, with the interstitial where the dish has one.
        g.run(2.0);
        g.tapNode("nextButton");
        g.tapNode("nextButton");
        g.run(1.3);
        EXPECT_EQ(interstitials(g), t.interstitialAfterDecoration ? 1 : 0);
        EXPECT_EQ(count(g.events("scene.replace"), "scene", t.eatingScene), 1);
        EXPECT_EQ(g.scene(), t.eatingScene);
    }
}

TEST(DecorationDishes, ThePhotoCardShowsTheDressedDishAndItsButtonsFollowTheDish) {
    for (const DishTable* table : tavolette::dishTables()) {
        const DishTable& t = *table;
        SCOPED_TRACE(t.decorationScene);
        Game g({.start = t.decorationScene, .sets = {{"SETTINGTOUCH", "1"}}});
        if (!hasThumbnails(g, t)) GTEST_SKIP() << t.decorationScene << " has no thumbnails yet";
        decorateAll(g, t);
        g.tapNode("cameraButton");
        EXPECT_EQ(SETTINGTOUCH, 0);
        g.run(1.2);
        ASSERT_NE(g.node("photoDish"), nullptr);
        EXPECT_EQ(g.node("photoDish")->imageName(), t.food.image);
        if (t.foodOnPlate) EXPECT_EQ(g.node("photoDish")->getParent(), g.node("photoDecorSprites[1]"));
        if (t.tableProps)
            for (const char* prop : {"photoSnackPlate", "photoSauceBowlBack", "photoSauceBowlFront"})
                EXPECT_TRUE(g.node(prop)->isVisible()) << prop;
        for (int c = 1; c <= t.categoryCount(); ++c) {
            EXPECT_EQ(g.node(idx("photoDecorSprites", c))->imageName(),
                      eng::format(t.category(c).chosenImage.c_str(), itemFor(c)));
            expectAt(g, idx("photoDecorSprites", c), t.category(c).decorPosition);
        }

        const int taps = sfx(g, "tap.mp3");
        g.tapNode("photoRateButton");
        EXPECT_EQ(sfx(g, "tap.mp3") - taps, t.rateButtonSound ? 1 : 0);
        g.run(0.3);
        EXPECT_TRUE(g.events("url.open").empty());
        ASSERT_TRUE(g.passGate());
        EXPECT_EQ(g.events("url.open").size(), 1u);

        const int ads = interstitials(g);
        g.tapNode("photoNextButton");
        EXPECT_EQ(SETTINGTOUCH, t.photoNextRestoresSettingTouch ? 1 : 0);
        g.run(1.3);
        EXPECT_EQ(interstitials(g) - ads, t.interstitialAfterDecoration ? 1 : 0);
        EXPECT_EQ(g.scene(), t.eatingScene);
    }
}

TEST(OmeletteDecoration, TheFiveButtonsRiseAndSpreadInOneSecondAndAllFiveAreNeeded) {
    const DishTable& t = tavolette::omeletteTable();
    Game g({.start = "Omlet_S3"});
    const float start[] = {184, 284, 384, 484, 584}, rest[] = {104, 244, 384, 524, 664};
    for (int c = 1; c <= 5; ++c) expectAt(g, idx("categoryButtons", c), {start[c - 1], -1242});
    g.run(1.0);  // halfway up and halfway out
    for (int c = 1; c <= 5; ++c) {
        eng::Node* b = g.node(idx("categoryButtons", c));
        EXPECT_NEAR(b->getPositionX(), (start[c - 1] + rest[c - 1]) / 2, 3) << c;
        EXPECT_NEAR(b->getPositionY(), (-1242 + 242) / 2.0, 20) << c;
        EXPECT_EQ(b->getOpacity(), 254);
    }
    g.run(0.55);
    for (int c = 1; c <= 5; ++c) {
        expectAt(g, idx("categoryButtons", c), {rest[c - 1], 242});
        EXPECT_EQ(opacity(g, idx("categoryButtons", c)), 255);
    }

    // The vegetables' thumbnails are spelt with a capital V, their pictures on the dish with a small one.
    EXPECT_EQ(g.node("itemButtons[5][2]")->imageName(), "Deco_Vegetable_Pnl_2.png");
    if (!hasThumbnails(g, t)) GTEST_SKIP() << "no thumbnails yet";
    openPanel(g, 5, 3.62);
    tapItem(g, 5, 2);
    EXPECT_EQ(g.node("decorSprites[5]")->imageName(), "Deco_vegetable_Use_2.png");
    EXPECT_EQ(OVEG, 2);

    // Four of five is not done, whichever four.
    for (int c : {2, 4, 1}) {
        openPanel(g, c, 3.62);
        tapItem(g, c, 4);
    }
    g.run(0.2);
    EXPECT_EQ(opacity(g, "nextButton"), 254);
    EXPECT_EQ(sfx(g, "LevelComplete.mp3"), 0);
    openPanel(g, 3, 3.62);
    tapItem(g, 3, 6);
    g.run(0.2);
    EXPECT_EQ(sfx(g, "LevelComplete.mp3"), 1);
    const int chosen[] = {OPLATE, OSOUCE, OSNACKS, OMEAT, OVEG}, expected[] = {4, 4, 6, 4, 2};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(chosen[c], expected[c]) << c + 1;
}

// The card lies at scale 0 until the camera: its buttons do nothing. Once it is up the row stays locked under it,
// even when the teaser of a panel opened just before ends; the panel left open still dresses the dish, which
// completes again and brings Next and the camera back after their flight; the card's menu button goes to the
// dish list without an ad.
TEST(DecorationDishes, UnderThePhotoCardOnlyTheOpenPanelDressesAndTheMenuLeavesWithoutAnAd) {
    // Where the card's menu button stands once the card is up: card-local (184, 0) at 0.7 round the centre.
    const eng::Vec2 menu{384 + (184 - 384) * 0.7f, 512 - 512 * 0.7f};
    for (const DishTable* table : tavolette::dishTables()) {
        const DishTable& t = *table;
        SCOPED_TRACE(t.decorationScene);
        Game g({.start = t.decorationScene});
        if (!hasThumbnails(g, t)) GTEST_SKIP() << t.decorationScene << " has no thumbnails yet";
        g.run(1.55);
        g.tap(menu.x, menu.y);
        decorateAll(g, t);
        g.tap(menu.x, menu.y);
        g.run(1.2);
        EXPECT_EQ(g.scene(), t.decorationScene);
        EXPECT_EQ(sfx(g, "tap.mp3"), t.categoryCount());  // the category taps only

        // The plate's panel comes down; the camera is pressed before its teaser is over.
        g.tapNode("categoryButtons[1]");
        g.run(1.0);
        g.tapNode("cameraButton");
        g.run(3.0);
        EXPECT_EQ(sfx(g, "clock.mp3"), 1);
        for (int c = 1; c <= t.categoryCount(); ++c) EXPECT_EQ(opacity(g, idx("categoryButtons", c)), 254) << c;
        EXPECT_EQ(opacity(g, "nextButton"), 254);
        EXPECT_EQ(opacity(g, "cameraButton"), 254);

        const int again = 8 - itemFor(1) + 2;
        tapItem(g, 1, again);
        const std::string plate = eng::format(t.category(1).chosenImage.c_str(), again);
        EXPECT_EQ(g.node("decorSprites[1]")->imageName(), plate);
        EXPECT_EQ(g.node("photoDecorSprites[1]")->imageName(), plate);
        EXPECT_EQ(*t.category(1).choice, again);
        EXPECT_EQ(opacity(g, "nextButton"), 255);
        g.run(0.15);
        EXPECT_EQ(sfx(g, "LevelComplete.mp3"), 2);
        EXPECT_EQ(opacity(g, "cameraButton"), 254);
        g.run(2.0);
        EXPECT_EQ(opacity(g, "cameraButton"), 255);
        expectAt(g, "nextButton", {705, 860});

        const int taps = sfx(g, "tap.mp3");
        g.tap(menu.x, menu.y);
        g.tap(menu.x, menu.y);
        EXPECT_EQ(sfx(g, "tap.mp3"), taps + 1);
        g.run(1.3);
        EXPECT_EQ(g.scene(), "LevelScreen");
        EXPECT_EQ(count(g.events("scene.replace"), "scene", "LevelScreen"), 1);
        EXPECT_EQ(g.events("ad.show").size(), 1u);  // the launch's banner only
    }
}

// An odd item asks for the rewarded video (its badge or its picture alike) and is then free for the visit; the
// next visit, of this dish or of another that reads the same row of the video table, shows the badge again.
TEST(DecorationDishes, AnOddItemIsUnlockedByAVideoForOneVisitOnly) {
    Game g({.start = "Omlet_S3"});
    SKIP_WITHOUT_PICTURE(g, "itemButtons[2][3]");
    for (int c = 1; c <= 5; ++c)
        for (int n = 1; n <= 8; ++n) EXPECT_EQ(g.node(idx("videoBadges", c, n))->isVisible(), n % 2 == 1) << c << n;
    g.run(1.55);
    openPanel(g, 2, 3.62);
    tapItem(g, 2, 3);  // on the badge
    g.frames(2);
    EXPECT_EQ(count(g.events("ad.show"), "placement", "rewarded"), 1);
    tavolette::test::expectRecacheAfterEveryShow(g.allEvents());
    EXPECT_FALSE(g.node("videoBadges[2][3]")->isVisible());
    EXPECT_FALSE(g.node("decorSprites[2]")->isVisible());  // asking for the video chooses nothing
    tapItem(g, 2, 3);
    EXPECT_EQ(g.node("decorSprites[2]")->imageName(), "Deco_Souce_Use_3.png");
    EXPECT_EQ(OSOUCE, 3);
    EXPECT_EQ(count(g.events("ad.show"), "placement", "rewarded"), 1);

    for (const char* next : {"EggToast_S3", "Omlet_S3"}) {
        SCOPED_TRACE(next);
        ASSERT_TRUE(tavolette::replaceSceneWith(next, 0));
        g.frames(2);
        ASSERT_EQ(g.scene(), next);
        EXPECT_TRUE(g.node("videoBadges[2][3]")->isVisible());
        EXPECT_FALSE(g.node("videoBadges[2][4]")->isVisible());
    }
}
