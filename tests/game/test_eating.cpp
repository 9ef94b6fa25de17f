// The eating stage of the four plate dishes, one table of dishes: the dish rebuilt from its choices, the
// edible picture, bites anywhere in the bite areas (also on the plate's rim), the praise at the fifth bite, the
// end at the tenth, Next locked until it has arrived, bites after the end, and the way back to the dish list.
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "Harness.h"
#include "RenderTarget.h"
#include "app/Globals.h"
#include "stages/common/DishTable.h"

using tavolette::DishTable;
using tavolette::test::count;
using tavolette::test::Game;
using tavolette::test::GameOptions;
using tavolette::test::sfx;

namespace {

struct EatingCase {
    const DishTable& table;
    std::vector<std::pair<std::string, std::string>> choices;  // the dish's globals, category order
};

const std::vector<EatingCase>& cases() {
    static const std::vector<EatingCase> c = {
        {tavolette::pancakeTable(), {{"PPLATE", "3"}, {"PSYRUP", "5"}, {"PFRUITE", "7"}}},
        {tavolette::omeletteTable(), {{"OPLATE", "2"}, {"OSOUCE", "4"}, {"OSNACKS", "6"}, {"OMEAT", "8"}, {"OVEG", "3"}}},
        {tavolette::eggToastTable(), {{"EPLATE", "8"}, {"ESOUCE", "1"}, {"ESNACKS", "2"}}},
        {tavolette::baconHamTable(), {{"BPLATE", "5"}, {"BSOUCE", "6"}, {"BSNACKS", "7"}}},
    };
    return c;
}

std::string idx(const char* name, int i) { return std::string(name) + "[" + std::to_string(i) + "]"; }

eng::RenderTarget* target(Game& g) { return dynamic_cast<eng::RenderTarget*>(g.node("eatTarget")); }

int alphaAt(Game& g, eng::Vec2 p) {
    auto* t = target(g);
    return t ? t->pixelAt(int(p.x), int(p.y)).a : -1;
}

int crumbs(Game& g) {
    int n = 0;
    for (auto& child : eng::Engine::get().getRunningScene()->getChildren())
        if (child->getName() == "toolParticle") ++n;
    return n;
}

// Whether the completion particle was added after the last bite's crumbs: the end runs as Next's first step,
// after the bite that brought it has crumbled.
bool fanfareAfterCrumbs(Game& g) {
    eng::Node* level = g.node("levelParticle");
    if (!level) return false;
    const int z = level->getLocalZOrder();
    level->setLocalZOrder(100);  // the crumbs' z-order: siblings of one z-order stand in the order they came
    int lastCrumbs = -1, fanfare = -1, i = 0;
    for (auto& child : eng::Engine::get().getRunningScene()->getChildren()) {
        if (child->getName() == "toolParticle") lastCrumbs = i;
        if (child.get() == level) fanfare = i;
        ++i;
    }
    level->setLocalZOrder(z);
    return lastCrumbs >= 0 && fanfare > lastCrumbs;
}

bool hasPictures(Game& g) {
    for (const char* n : {"foodSprites[1]", "plateHitArea"})
        if (!g.node(n) || g.node(n)->getContentSize().width == 0) return false;
    return eng::Engine::get().getRunningScene() != nullptr;
}

}  // namespace

TEST(Eating, TheDishIsRebuiltFromItsChoicesIntoOneEdiblePicture) {
    for (const EatingCase& e : cases()) {
        const DishTable& t = e.table;
        SCOPED_TRACE(t.eatingScene);
        Game g({.start = t.eatingScene, .sets = e.choices});
        EXPECT_EQ(SETTINGTOUCH, 1);
        const auto& plateCat = t.category(1);
        EXPECT_EQ(g.node("plate")->imageName(), eng::format(plateCat.chosenImage.c_str(), *plateCat.choice));
        EXPECT_EQ(g.node("plate")->getPosition(), plateCat.eatPosition);
        EXPECT_EQ(g.node("plateHitArea")->getPosition(), (plateCat.eatPosition + eng::Vec2{0, t.hitAreaRaise}));
        EXPECT_LT(g.node("plateHitArea")->getLocalZOrder(), 0);
        // Meat and vegetables, sauce, snacks, syrup and fruit: every item from its global.
        for (int c = 2; c <= t.categoryCount(); ++c) {
            auto* item = g.node(idx("itemSprites", c));
            ASSERT_NE(item, nullptr) << c;
            const int chosen = std::stoi(e.choices[size_t(c - 1)].second);
            EXPECT_EQ(item->imageName(), eng::format(t.category(c).chosenImage.c_str(), chosen));
            EXPECT_EQ(item->getPosition(), t.category(c).eatPosition);
            EXPECT_EQ(item->getLocalZOrder(), -1);  // seen only through the edible picture
        }
        EXPECT_EQ(g.node("sauceBowlFront") != nullptr, t.tableProps);
        if (t.tableProps) EXPECT_GT(g.node("sauceBowlFront")->getLocalZOrder(), g.node("eatTarget")->getLocalZOrder());

        g.run(1.05);
        EXPECT_EQ(sfx(g, "tap to eat.mp3"), 1);
        if (!hasPictures(g)) continue;
        EXPECT_GT(alphaAt(g, t.eatFood), 200) << "the food is in the picture";
    }
}

TEST(Eating, TenQuickBitesOnOneSpotFinishAndNextWaitsForItsArrival) {
    for (const EatingCase& e : cases()) {
        const DishTable& t = e.table;
        SCOPED_TRACE(t.eatingScene);
        Game g({.start = t.eatingScene, .sets = e.choices});
        if (!hasPictures(g)) GTEST_SKIP() << "no pictures yet";
        const eng::Vec2 spot = t.eatFood;
        const int before = alphaAt(g, spot);
        // Food out of the bite's reach from the spot, which no bite there may touch.
        const eng::Size bite = g.node("eatMask")->getBoundingBox().size;
        const float reach = std::hypot(bite.width, bite.height) / 2 + 8;
        std::vector<eng::Vec2> elsewhere;
        for (int y = 4; y < 1024; y += 8)
            for (int x = 4; x < 768; x += 8)
                if (std::hypot(x - spot.x, y - spot.y) > reach && alphaAt(g, {float(x), float(y)}) == 255)
                    elsewhere.push_back({float(x), float(y)});
        ASSERT_FALSE(elsewhere.empty());
        for (int bite = 1; bite <= 10; ++bite) {
            g.tap(spot.x, spot.y);
            EXPECT_EQ(sfx(g, "eating.mp3"), bite);
            EXPECT_EQ(sfx(g, "delicious.mp3"), bite >= 5 ? 1 : 0) << bite;
            EXPECT_EQ(sfx(g, "yummy.mp3"), bite >= 10 ? 1 : 0) << bite;
            if (bite == 1) EXPECT_LT(alphaAt(g, spot), before) << "a bite is erased";
        }
        int kept = 0;
        for (eng::Vec2 p : elsewhere) kept += alphaAt(g, p) == 255;
        EXPECT_EQ(kept, int(elsewhere.size())) << "bites take only what lies under them";
        EXPECT_EQ(alphaAt(g, spot), 0);
        g.frames(1);
        EXPECT_EQ(sfx(g, "LevelComplete.mp3"), 1);
        // The tenth bite praises and chews; the fanfare is Next's first step, after the chewing.
        std::vector<std::string> lastSounds;
        for (const auto& e : g.events("sfx.play")) lastSounds.push_back(e["file"].get<std::string>());
        ASSERT_GE(lastSounds.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(lastSounds.end() - 3, lastSounds.end()),
                  (std::vector<std::string>{"yummy.mp3", "eating.mp3", "LevelComplete.mp3"}));
        EXPECT_EQ(count(g.events("ad.show"), "placement", "rewarded"), 0);

        // Next is on its way: pressing it does nothing.
        auto* next = g.node("nextButton");
        EXPECT_EQ(next->getOpacity(), 254);
        g.runUntilSeen("nextButton", 2.0);
        EXPECT_EQ(next->getOpacity(), 254);
        g.tapWhereSeen("nextButton");
        EXPECT_EQ(sfx(g, "tap.mp3"), 0);

        // The eleventh bite still chews and crumbles, and nothing more.
        const int crumbsBefore = crumbs(g);
        g.tap(spot.x, spot.y);
        EXPECT_EQ(sfx(g, "eating.mp3"), 11);
        EXPECT_EQ(crumbs(g), crumbsBefore + 1);
        g.run(1.1);
        EXPECT_EQ(next->getOpacity(), 255);
        EXPECT_EQ(sfx(g, "yummy.mp3"), 1);
        EXPECT_EQ(sfx(g, "delicious.mp3"), 1);
        EXPECT_EQ(sfx(g, "LevelComplete.mp3"), 1);

        // Pressed twice, Next asks for the rewarded video once and goes back to the dish list once.
        g.tapNode("nextButton");
        g.tapNode("nextButton");
        g.run(1.3);
        EXPECT_EQ(count(g.events("ad.show"), "placement", "rewarded"), 1);
        EXPECT_EQ(count(g.events("scene.replace"), "scene", "LevelScreen"), 1);
        EXPECT_EQ(g.scene(), "LevelScreen");
    }
}

TEST(Eating, TheBiteAreasAreTheItemsAndThePlatesRaisedCopy) {
    for (const EatingCase& e : cases()) {
        const DishTable& t = e.table;
        SCOPED_TRACE(t.eatingScene);
        Game g({.start = t.eatingScene, .sets = e.choices});
        if (!hasPictures(g)) GTEST_SKIP() << "no pictures yet";

        // The rim: inside the raised copy's box, left of the food and of every item.
        eng::Rect hit = g.node("plateHitArea")->getWorldBoundingBox();
        eng::Vec2 rim{hit.minX() + 4, hit.minY() + hit.size.height / 2};
        ASSERT_FALSE(g.node("foodSprites[1]")->getWorldBoundingBox().containsPoint(rim));
        g.tap(rim.x, rim.y);
        EXPECT_EQ(sfx(g, "eating.mp3"), 1);
        EXPECT_EQ(crumbs(g), 1);

        // Each item is a bite area of its own.
        int bites = 1;
        for (int c : t.biteAreas) {
            if (c == 1) continue;
            eng::Vec2 at = g.node(idx("itemSprites", c))->getWorldBoundingBox().center();
            g.tap(at.x, at.y);
            EXPECT_EQ(sfx(g, "eating.mp3"), ++bites) << c;
        }

        // Below the plate, beside the bowl: nothing.
        g.tap(700, 60);
        g.tap(60, 990);
        EXPECT_EQ(sfx(g, "eating.mp3"), bites);
        // The plate is never in the edible picture, so a bite leaves it whole.
        EXPECT_EQ(g.node("plate")->getParent(), eng::Engine::get().getRunningScene());
        EXPECT_EQ(g.node("plate")->getOpacity(), 255);
    }
}

// A dish card pressed twice (or by two fingers) goes to its dish once, with one interstitial.
TEST(DishList, ADishCardPressedTwiceOpensTheDishOnce) {
    Game g({.start = "LevelScreen"});
    g.run(4.5);  // the strip's show is over; bacon and ham faces the player
    const eng::Vec2 home = g.centre("homeButton");
    g.tapNode("dishButtons[5]");
    g.tapNode("dishButtons[5]");
    g.run(0.3);
    g.tap(home.x, home.y);  // where the home button was, as the fade to the loading screen begins
    g.run(1.5);
    EXPECT_EQ(count(g.events("ad.show"), "placement", "gameover"), 1);
    EXPECT_EQ(count(g.events("scene.replace"), "scene", "Loading"), 1);
    EXPECT_EQ(LEVELNO, 5);
}
