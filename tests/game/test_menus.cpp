// The title screen and the dish list.
#include <gtest/gtest.h>

#include <algorithm>

#include "Engine.h"
#include "Harness.h"
#include "Widgets.h"
#include "app/Globals.h"
#include "app/Settings.h"

using tavolette::test::Game;
using tavolette::test::GameOptions;

namespace {

// The pairs in `sets` name a global and give its value as text, for example {"LEVELNO", "10"}.
// Presetting a value the scene should not produce itself lets a test see whether the scene wrote
// to it.
GameOptions startAt(const std::string& scene, std::vector<std::pair<std::string, std::string>> sets = {}) {
    GameOptions o;
    o.start = scene;
    o.sets = std::move(sets);
    return o;
}

// File names come back in playing order with repeats kept, so tests can compare the whole list. An
// effect played exactly at `t` is included, and `t` = 0 gives the whole run.
std::vector<std::string> effectsSince(const Game& g, double t) {
    std::vector<std::string> files;
    for (auto& e : g.events("sfx.play"))
        if (e["t"].get<double>() >= t) files.push_back(e["file"]);
    return files;
}

size_t count(const std::vector<std::string>& v, const std::string& s) { return std::count(v.begin(), v.end(), s); }

// Placements stay in the order shown. A test that takes back() of the result relies on at least
// one ad event having been recorded.
std::vector<std::string> placementsShown(const Game& g) {
    std::vector<std::string> out;
    for (auto& e : g.events("ad.show")) out.push_back(e["placement"]);
    return out;
}

// Values of the volume events recorded after the first `mark` events.
std::vector<double> volumesSince(const Game& g, const std::string& kind, size_t mark) {
    // `mark` is an index into allEvents(), not a time: take allEvents().size() just before the
    // action under test. With nothing recorded since, the result is empty.
    std::vector<double> out;
    const auto& all = g.allEvents();
    for (size_t i = mark; i < all.size(); ++i)
        if (all[i]["ev"] == kind) out.push_back(all[i]["value"].get<double>());
    return out;
}

// The dish cards are pictures; without the picture a button has no area to touch, so give it a card's size.
void touchable(Game& g, const std::string& name) {
    // The ASSERT leaves this helper alone, not the calling test. Call it before centre() or
    // tapNode() on a card, since a size set later cannot help a touch already made.
    auto* n = g.node(name);
    ASSERT_NE(n, nullptr) << name;
    if (n->getContentSize().width <= 0) n->setContentSize({300, 400});
}

// Each axis is checked on its own against the node's own position. The half-unit default suits
// nodes at rest; callers pass 1 or 2 where an action may still be moving the node slightly.
void expectAt(const Game& g, const std::string& name, eng::Vec2 at, float tolerance = 0.5f) {
    auto* n = g.node(name);
    ASSERT_NE(n, nullptr) << name;
    EXPECT_NEAR(n->getPositionX(), at.x, tolerance) << name;
    EXPECT_NEAR(n->getPositionY(), at.y, tolerance) << name;
}

}  // namespace

// ---- title screen ----

TEST(MainScreen, EntranceWelcomesShowsTheBannerAndLandsTitleAndDishes) {
    Game g(startAt("MainScreen"));
    // Once at start-up, once more when the title screen is built.
    EXPECT_EQ(placementsShown(g), (std::vector<std::string>{"home", "home"}));
    // Checked before any time runs: the board waits far above its landing height of 800, and the
    // left dish waits off the left edge, to end at x = 106.
    expectAt(g, "titleBoard", {384, 2473});
    expectAt(g, "foodLeft", {-706, 201});

    // The two runs bracket the welcome: silent at 0.65 s, played once by 0.75 s. Moving its delay
    // outside that window fails one of the two checks.
    g.run(0.65);
    EXPECT_EQ(count(effectsSince(g, 0), "WelComeTitle.mp3"), 0u);
    g.run(0.1);
    EXPECT_EQ(count(effectsSince(g, 0), "WelComeTitle.mp3"), 1u);

    g.run(1.65);  // 2.4 s: landed and swinging
    expectAt(g, "titleBoard", {384, 800}, 1);
    EXPECT_GT(g.node("titleBoard")->getNumberOfRunningActions(), 0);
    g.run(0.6);  // 3.0 s: every dish on the table, each with its clatter
    expectAt(g, "foodRight", {690, 350});
    expectAt(g, "foodLeft", {106, 201});
    expectAt(g, "foodFarLeft", {90, 345});
    // Five clatters, two of them in one frame, which sound as one.
    EXPECT_EQ(count(effectsSince(g, 0), "pick_up_item.mp3"), 4u);
}

TEST(MainScreen, PlayDuringTheEntranceGoesStraightToTheDishListWithoutAnAd) {
    Game g(startAt("MainScreen"));
    g.tapNode("playButton");
    auto played = effectsSince(g, 0);
    EXPECT_EQ(count(played, "LevelComplete.mp3"), 1u);
    EXPECT_EQ(count(played, "tap.mp3"), 1u);
    EXPECT_TRUE(g.node("playSparkle")->isVisible());
    g.run(0.25);
    EXPECT_EQ(LEVELNO, 10);
    auto replaced = g.events("scene.replace");
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(replaced[0]["scene"], "LevelScreen");
    EXPECT_DOUBLE_EQ(replaced[0]["fade"].get<double>(), 1.0);
    // With the 0.25 s already run this makes 1.35 s after the tap, enough for the one-second fade
    // to finish and the dish list to become the current scene.
    g.run(1.1);
    EXPECT_EQ(g.scene(), "LevelScreen");
    EXPECT_EQ(count(placementsShown(g), "gameover"), 0u);
}

TEST(MainScreen, SoundSwitchTurnsMusicAndEffectsFullyOffAndOn) {
    Game g(startAt("MainScreen"));
    // Two marks split the events by tap. From t0 both volumes must read 0 then 1, and from t1 the
    // music must read 1 alone, so the 0 belongs to the first tap and neither switch sends
    // intermediate values.
    size_t t0 = g.allEvents().size();
    g.tapNode("soundButton");
    EXPECT_EQ(isMusic, 0);
    EXPECT_EQ(g.node("soundButton")->imageName(), "setting_3_1.png");
    g.run(0.1);
    size_t t1 = g.allEvents().size();
    g.tapNode("soundButton");
    EXPECT_EQ(isMusic, 1);
    EXPECT_EQ(g.node("soundButton")->imageName(), "setting_3.png");
    EXPECT_EQ(volumesSince(g, "volume.effects", t0), (std::vector<double>{0, 1}));
    EXPECT_EQ(volumesSince(g, "volume.music", t0), (std::vector<double>{0, 1}));
    EXPECT_EQ(volumesSince(g, "volume.music", t1), (std::vector<double>{1}));
}

TEST(MainScreen, SoundButtonShowsTheOffImageWhenSoundIsOff) {
    Game g(startAt("MainScreen", {{"isMusic", "0"}}));
    EXPECT_EQ(g.node("soundButton")->imageName(), "setting_3_1.png");
}

TEST(MainScreen, BackKeyStopsEffectsAndEndsTheApp) {
    Game g(startAt("MainScreen"));
    g.run(1.0);
    g.back();
    // Keeping just these two kinds of event, in recorded order, makes one comparison check both
    // the order and the count: a second stop, or an exit before the stop, fails.
    std::vector<std::string> tail;
    for (auto& e : g.allEvents()) {
        std::string ev = e["ev"];
        if (ev == "sfx.stopall" || ev == "app.exit") tail.push_back(ev);
    }
    EXPECT_EQ(tail, (std::vector<std::string>{"sfx.stopall", "app.exit"}));
    EXPECT_TRUE(eng::Engine::get().hasEnded());
}

// The buttons that leave the game for the browser or the share sheet: after their bounce the grown-ups' gate
// asks its question, and only once it is answered does the link open.
TEST(Menus, LinkButtonsActAfterTheirBounceAndTheGate) {
    struct Case {
        const char* scene;
        const char* button;
        const char* event;
        const char* field;
        std::string value;
    };
    const auto& s = tavolette::settings();
    for (const Case& c : {
             Case{"MainScreen", "moreGamesLabel", "url.open", "url", s.developerUrl},
             Case{"MainScreen", "rateButton", "url.open", "url", s.storeUrl},
             Case{"MainScreen", "shareButton", "share.open", "link", s.storeUrl},
             Case{"LevelScreen", "moreAppsButton", "url.open", "url", s.developerUrl},
         }) {
        // A fresh game for each case, so the event counts below start from nothing and one
        // button's link cannot be taken for another's.
        Game g(startAt(c.scene));
        g.tapNode(c.button);
        EXPECT_EQ(effectsSince(g, 0), (std::vector<std::string>{"tap.mp3"})) << c.button;
        g.run(0.1);
        EXPECT_TRUE(g.events(c.event).empty()) << c.button;
        // By 0.25 s after the tap the bounce is over and the gate is open, yet the link event must
        // still be absent; it may appear once passGate() has answered.
        g.run(0.15);
        EXPECT_TRUE(g.events(c.event).empty()) << c.button;
        auto gate = g.events("gate.open");
        ASSERT_EQ(gate.size(), 1u) << c.button;
        EXPECT_EQ(gate[0]["for"], c.event) << c.button;
        ASSERT_TRUE(g.passGate()) << c.button;
        auto ev = g.events(c.event);
        ASSERT_EQ(ev.size(), 1u) << c.button;
        EXPECT_EQ(ev[0][c.field], c.value) << c.button;
        EXPECT_EQ(g.scene(), c.scene);
    }
}

// ---- dish list ----

TEST(LevelScreen, StripSlidesByAndBackWithBaconAndHamFirst) {
    Game g(startAt("LevelScreen"));
    // x[0] is filler so that x[k] goes with dishButtons[k]. The cards stand 768 apart and run
    // backwards: card 5 is leftmost at 369 and card 1 is at 369 + 4 * 768 = 3441. Five such widths
    // make the 3840 of the container.
    const float x[6] = {0, 3441, 2673, 1905, 1137, 369};
    auto* list = dynamic_cast<eng::ScrollView*>(g.node("dishList"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getInnerContainerPosition(), (eng::Vec2{0, 0}));
    EXPECT_EQ(list->getInnerContainerSize(), (eng::Size{3840, 575}));
    EXPECT_EQ(list->getDirection(), eng::ScrollView::Direction::Horizontal);
    expectAt(g, "dishList", {0, 198});
    for (int k = 1; k <= 5; ++k) {
        auto name = "dishButtons[" + std::to_string(k) + "]";
        EXPECT_EQ(g.node(name)->imageName(), "LevelScreen_" + std::to_string(k) + ".png");
        expectAt(g, name, {x[k], 287.5f});
    }
    // Two seconds out, two seconds back. At the far end everything has moved 3456 left, four and a
    // half card widths, so card 1 stands at 3441 - 3456 = -15.
    g.run(2.0);
    for (int k = 1; k <= 5; ++k) expectAt(g, "dishButtons[" + std::to_string(k) + "]", {x[k] - 3456, 287.5f}, 2);
    g.run(2.0);
    for (int k = 1; k <= 5; ++k) expectAt(g, "dishButtons[" + std::to_string(k) + "]", {x[k], 287.5f}, 2);
    expectAt(g, "moreAppsButton", {678, 964});
    expectAt(g, "homeButton", {92, 964});
}

TEST(LevelScreen, OpeningTheDishListRestoresTheSettingsButtons) {
    // Starting from 0 means the 1 read below must have been set by opening the scene.
    Game g(startAt("LevelScreen", {{"SETTINGTOUCH", "0"}}));
    EXPECT_EQ(SETTINGTOUCH, 1);
}

TEST(LevelScreen, DishIsChosenOnReleaseThenAdAndLoading) {
    Game g(startAt("LevelScreen", {{"LEVELNO", "10"}}));
    // The strip's slide out and back takes 4 s; touching a card earlier would aim at a moving
    // target. The other tests that touch a card wait the same way.
    g.run(4.1);
    touchable(g, "dishButtons[5]");
    auto at = g.centre("dishButtons[5]");
    g.down(at.x, at.y);
    g.frames(5);
    EXPECT_EQ(LEVELNO, 10);
    EXPECT_TRUE(effectsSince(g, 0).empty());
    double t = g.time();
    g.up(at.x, at.y);
    EXPECT_EQ(LEVELNO, 5);
    EXPECT_EQ(effectsSince(g, 0), (std::vector<std::string>{"tap.mp3", "z_L5.mp3"}));
    g.run(0.15);
    EXPECT_TRUE(g.events("scene.replace").empty());
    g.run(0.1);
    EXPECT_EQ(placementsShown(g).back(), "gameover");
    auto replaced = g.events("scene.replace");
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(replaced[0]["scene"], "Loading");
    EXPECT_DOUBLE_EQ(replaced[0]["fade"].get<double>(), 1.0);
    // The scene change is timed from the release, not the press: 0.2 s, give or take two frames.
    EXPECT_NEAR(replaced[0]["t"].get<double>() - t, 0.2, 2.0 / 60);
}

TEST(LevelScreen, DraggingTheStripChoosesNothing) {
    Game g(startAt("LevelScreen", {{"LEVELNO", "10"}}));
    g.run(4.1);
    touchable(g, "dishButtons[5]");
    auto at = g.centre("dishButtons[5]");
    g.drag(at.x, at.y, at.x - 300, at.y, 0.3);
    g.run(0.5);
    EXPECT_EQ(LEVELNO, 10);
    EXPECT_TRUE(effectsSince(g, 0).empty());
    EXPECT_TRUE(g.events("scene.replace").empty());
    auto* list = dynamic_cast<eng::ScrollView*>(g.node("dishList"));
    // Proves the drag really moved the strip, here by more than 100 of the 300 units dragged.
    // Without it, the checks above would also pass if the touch had missed the list.
    EXPECT_LT(list->getInnerContainerPosition().x, -100);
}

TEST(LevelScreen, HomeButtonWorksOnce) {
    Game g(startAt("LevelScreen", {{"LEVELNO", "10"}}));
    g.tapNode("homeButton");
    g.tapNode("homeButton");  // during the bounce
    // The first tap leaves the opacity at 254, one below full. The second tap must add nothing,
    // which the single tap sound, ad and scene change below confirm.
    EXPECT_EQ(g.node("homeButton")->getOpacity(), 254);
    g.run(0.3);
    EXPECT_EQ(LEVELNO, 0);
    EXPECT_EQ(effectsSince(g, 0), (std::vector<std::string>{"tap.mp3"}));
    EXPECT_EQ(count(placementsShown(g), "gameover"), 1u);
    auto replaced = g.events("scene.replace");
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(replaced[0]["scene"], "Loading");
    g.run(1.0);
    EXPECT_EQ(g.scene(), "Loading");
}

TEST(LevelScreen, BackKeyGoesToTheTitleAtOnceSilencingTheDishVoiceWithoutAnAd) {
    Game g(startAt("LevelScreen"));
    g.run(4.1);
    touchable(g, "dishButtons[5]");
    g.tapNode("dishButtons[5]");
    ASSERT_EQ(LEVELNO, 5);  // the voice starts and the change is 0.2 s away
    g.back();
    EXPECT_EQ(g.events("sfx.stopall").size(), 1u);
    EXPECT_EQ(g.scene(), "MainScreen");
    auto replaced = g.events("scene.replace");
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(replaced[0]["scene"], "MainScreen");
    EXPECT_DOUBLE_EQ(replaced[0]["fade"].get<double>(), 0.0);
    // Runs past the 0.2 s at which the chosen dish would have changed the scene. Still being on
    // the title, with no ad shown, means the pending change went away with the dish list.
    g.run(0.5);
    EXPECT_EQ(g.scene(), "MainScreen");
    EXPECT_EQ(count(placementsShown(g), "gameover"), 0u);
}
