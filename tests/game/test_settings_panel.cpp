// The settings overlay on a plain stage that exists only in this test.
#include <gtest/gtest.h>

#include "Engine.h"
#include "Harness.h"
#include "app/Globals.h"
#include "app/SceneRegistry.h"
#include "app/Settings.h"
#include "stages/common/SettingPanel.h"
#include "stages/common/StageScene.h"

using tavolette::test::Game;
using tavolette::test::GameOptions;

namespace {

// A bare stage for the panel to sit on. It counts the touches that reach it, so a test can tell
// whether a tap on a panel button also got through to the stage, and it makes settingPanel public
// so that isOpen can be read.
class PanelStage : public StageScene {
public:
    static std::shared_ptr<PanelStage> createScene() { return tavolette::createScene<PanelStage>(); }
    bool init() { return initStage(); }
    std::string sceneName() const override { return "PanelStage"; }
    bool onTouchBegan(eng::Touch*, eng::Event*) override {
        ++touchesBegan;
        return true;
    }
    using StageScene::settingPanel;
    int touchesBegan = 0;
};
TAVOLETTE_REGISTER_SCENE(PanelStage)

PanelStage& stage() {
    // The cast gives null unless a PanelStage is the running scene, so call this before a test has
    // faded to LevelScreen.
    auto* s = dynamic_cast<PanelStage*>(eng::Engine::get().getRunningScene());
    EXPECT_NE(s, nullptr);
    return *s;
}

// Each pair presets a value by name, written as text, before the stage is built: {"isMusic", "0"}
// starts the game with the sound already off.
GameOptions onStage(std::vector<std::pair<std::string, std::string>> sets = {}) {
    GameOptions o;
    o.start = "PanelStage";
    o.sets = std::move(sets);
    return o;
}

// Node names as the harness looks them up. The index counts from 1.
const char* gear = "panelButtons[1]";
const char* home = "panelButtons[2]";
const char* sound = "panelButtons[3]";
const char* moreApps = "panelButtons[4]";

// Events of one kind recorded after the first `mark` events.
std::vector<nlohmann::json> since(const Game& g, size_t mark, const std::string& kind) {
    std::vector<nlohmann::json> out;
    const auto& all = g.allEvents();
    for (size_t i = mark; i < all.size(); ++i)
        if (all[i]["ev"] == kind) out.push_back(all[i]);
    return out;
}

// Input switches as [enabled, t] pairs.
std::vector<std::pair<bool, double>> inputSwitches(const Game& g, size_t mark) {
    std::vector<std::pair<bool, double>> out;
    // Order is kept, so a lock followed by its release reads as {false, t1}, {true, t2}.
    for (auto& e : since(g, mark, "input")) out.push_back({e["enabled"].get<bool>(), e["t"].get<double>()});
    return out;
}

std::vector<double> volumes(const Game& g, const std::string& kind, size_t mark) {
    std::vector<double> out;
    for (auto& e : since(g, mark, kind)) out.push_back(e["value"].get<double>());
    return out;
}

// The 0.7 s run outlasts the 0.6 s input lock that opening brings, so the caller's next tap is
// heard. A failed ASSERT leaves only this helper, and the calling test carries on.
void openPanel(Game& g) {
    g.tapNode(gear);
    g.run(0.7);
    ASSERT_TRUE(stage().settingPanel->isOpen);
}

}  // namespace

TEST(SettingPanel, SitsAtTheTopCornersOfTheStage) {
    Game g(onStage());
    struct Case {
        const char* name;
        const char* image;
        int z;
        eng::Vec2 at;
    };
    // Closed, four buttons share the point (60, 964) and the falling z order, 6 down to 2, keeps
    // the gear on top of them. Only the fourth button stands apart, at the right.
    for (const Case& c : {Case{gear, "setting_1.png", 6, {60, 964}}, Case{home, "setting_2.png", 5, {60, 964}},
                          Case{sound, "setting_3.png", 4, {60, 964}}, Case{moreApps, "setting_4.png", 3, {708, 964}},
                          Case{"panelButtons[5]", "setting_5.png", 2, {60, 964}}}) {
        auto* n = g.node(c.name);
        ASSERT_NE(n, nullptr) << c.name;
        EXPECT_EQ(n->imageName(), c.image) << c.name;
        EXPECT_EQ(n->getLocalZOrder(), c.z) << c.name;
        EXPECT_FLOAT_EQ(n->getPositionX(), c.at.x) << c.name;
        EXPECT_FLOAT_EQ(n->getPositionY(), c.at.y) << c.name;
    }
    EXPECT_EQ(g.node("settingPanel")->getLocalZOrder(), 1000);
}

TEST(SettingPanel, GearOpensLocksInputForAMomentPressesNothingUnderItAndTheStageStillGetsTheTap) {
    Game g(onStage());
    // The log's length now serves as a mark: events from before the tap are left out of the later
    // checks.
    size_t t0 = g.allEvents().size();
    g.tapNode(gear);
    auto& s = stage();
    EXPECT_EQ(s.touchesBegan, 1);  // the panel claims nothing
    EXPECT_TRUE(s.settingPanel->isOpen);
    EXPECT_EQ(g.node(gear)->imageName(), "setting_1_1.png");

    auto switches = inputSwitches(g, t0);
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_FALSE(switches[0].first);

    // Taps while input is off go nowhere: not to the gear, not to the stage.
    g.run(0.2);
    const eng::Vec2 at = g.centre(gear);
    g.tap(at.x, at.y);
    EXPECT_EQ(s.touchesBegan, 1);
    EXPECT_TRUE(s.settingPanel->isOpen);

    g.run(0.5);
    switches = inputSwitches(g, t0);
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_TRUE(switches[1].first);
    // The lock lasts 0.6 s, give or take one and a half frames at 60 frames a second, so 0.575 to
    // 0.625 s passes.
    EXPECT_NEAR(switches[1].second - switches[0].second, 0.6, 1.5 / 60);

    EXPECT_FLOAT_EQ(g.node(gear)->getPositionX(), 60);
    // Open buttons stand 120 apart, counted from the gear: 60, 180, 300.
    EXPECT_FLOAT_EQ(g.node(home)->getPositionX(), 180);
    EXPECT_FLOAT_EQ(g.node(sound)->getPositionX(), 300);
    // Home and sound lay under the gear: neither acted.
    g.run(1.0);
    // A press on home or sound acts about half a second late, so the extra second is needed before
    // their silence proves anything.
    EXPECT_EQ(g.scene(), "PanelStage");
    EXPECT_EQ(isMusic, 1);
    EXPECT_TRUE(g.events("scene.replace").empty());

    // A second gear tap closes it again.
    g.tapNode(gear);
    g.run(0.7);
    EXPECT_FALSE(s.settingPanel->isOpen);
    EXPECT_EQ(g.node(gear)->imageName(), "setting_1.png");
    EXPECT_FLOAT_EQ(g.node(home)->getPositionX(), 60);
    EXPECT_FLOAT_EQ(g.node(sound)->getPositionX(), 60);
}

TEST(SettingPanel, GearIgnoresATouchWhileItIsStillMoving) {
    // Input is off for longer than the slide, so this can only be seen by handing the panel a touch directly.
    Game g(onStage());
    auto& panel = *stage().settingPanel;
    g.tapNode(gear);
    // At 0.4 s the slide still runs and the touch is ignored. After 0.2 s more the same touch
    // closes the panel.
    g.run(0.4);
    eng::Touch touch;
    touch.location = touch.start = touch.previous = g.centre(gear);
    // Called directly, the handler runs even though input is switched off, which leaves the
    // panel's own check as the only thing that can refuse the touch.
    panel.onTouchesBegan({&touch}, nullptr);
    EXPECT_TRUE(panel.isOpen);
    g.run(0.2);
    panel.onTouchesBegan({&touch}, nullptr);
    EXPECT_FALSE(panel.isOpen);
}

TEST(SettingPanel, SoundSwitchOffThenOnComesBackWithQuieterMusic) {
    Game g(onStage());
    openPanel(g);
    // Marked after openPanel, so the two input switches expected below belong to the sound button
    // and not to the opening.
    size_t t0 = g.allEvents().size();
    g.tapNode(sound);
    g.run(0.3);
    EXPECT_EQ(isMusic, 1);  // the switch acts 0.5 s after the press
    g.run(0.4);
    EXPECT_EQ(isMusic, 0);
    EXPECT_EQ(g.node(sound)->imageName(), "setting_3_1.png");
    // Comparing whole lists also checks the count: one volume change of each kind, to 0.
    EXPECT_EQ(volumes(g, "volume.effects", t0), (std::vector<double>{0}));
    EXPECT_EQ(volumes(g, "volume.music", t0), (std::vector<double>{0}));
    auto switches = inputSwitches(g, t0);
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_FALSE(switches[0].first);
    EXPECT_TRUE(switches[1].first);

    size_t t1 = g.allEvents().size();
    g.tapNode(sound);
    g.run(0.7);
    EXPECT_EQ(isMusic, 1);
    EXPECT_EQ(g.node(sound)->imageName(), "setting_3.png");
    EXPECT_EQ(volumes(g, "volume.effects", t1), (std::vector<double>{1.0}));
    auto music = volumes(g, "volume.music", t1);
    ASSERT_EQ(music.size(), 1u);
    // Effects return to full volume but music only to 0.4, which has no exact binary form, hence
    // the tolerance.
    EXPECT_NEAR(music[0], 0.4, 1e-6);
}

TEST(SettingPanel, ShowsTheOffImageWhenSoundWasSwitchedOffBefore) {
    // No tap is made: the image has to be right from the moment the panel is built.
    Game g(onStage({{"isMusic", "0"}}));
    EXPECT_EQ(g.node(sound)->imageName(), "setting_3_1.png");
}

TEST(SettingPanel, HomeAsksForTheRewardedVideoAndFadesToTheDishList) {
    Game g(onStage());
    openPanel(g);
    // Ads already shown by this point are counted first, so that only the one home asks for is
    // checked.
    size_t shown = g.events("ad.show").size();
    g.tapNode(home);
    g.run(0.3);
    EXPECT_TRUE(g.events("scene.replace").empty());
    g.run(0.3);
    auto shows = g.events("ad.show");
    ASSERT_EQ(shows.size(), shown + 1);
    EXPECT_EQ(shows.back()["placement"], "rewarded");
    tavolette::test::expectRecacheAfterEveryShow(g.allEvents());
    auto replaced = g.events("scene.replace");
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(replaced[0]["scene"], "LevelScreen");
    EXPECT_DOUBLE_EQ(replaced[0]["fade"].get<double>(), 1.0);
    // Input must be on again by the time the scene is replaced, or the next scene would start deaf
    // to touches.
    EXPECT_TRUE(eng::Engine::get().isInputEnabled());
    // Just longer than the 1.0 s fade.
    g.run(1.1);
    EXPECT_EQ(g.scene(), "LevelScreen");
}

TEST(SettingPanel, MoreAppsOpensTheDeveloperPageBehindTheGateWithoutLockingInput) {
    Game g(onStage());
    size_t t0 = g.allEvents().size();
    g.tapNode(moreApps);
    // Unlike the gear and the sound button, this one sends no input switch at all.
    EXPECT_TRUE(inputSwitches(g, t0).empty());
    g.run(0.3);
    EXPECT_TRUE(g.events("gate.open").empty());
    g.run(0.3);
    EXPECT_EQ(g.events("gate.open").size(), 1u);
    // The gate alone opens no page. The address is asked for only once the gate has been passed.
    EXPECT_TRUE(g.events("url.open").empty());
    ASSERT_TRUE(g.passGate());
    auto urls = g.events("url.open");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0]["url"], tavolette::settings().developerUrl);
}

TEST(SettingPanel, ButtonsAreDeadWhileSettingTouchIsCleared) {
    Game g(onStage({{"SETTINGTOUCH", "0"}}));
    size_t t0 = g.allEvents().size();
    g.tapNode(gear);
    g.tapNode(moreApps);
    // Longer than the half second a press takes to act, so a late reaction would show up too.
    g.run(1.0);
    EXPECT_FALSE(stage().settingPanel->isOpen);
    EXPECT_TRUE(inputSwitches(g, t0).empty());
    EXPECT_TRUE(g.events("url.open").empty());
    EXPECT_TRUE(g.events("sfx.play").empty());
    // One for each tap: dead buttons still let touches through to the stage.
    EXPECT_EQ(stage().touchesBegan, 2);
}

TEST(SettingPanel, BackKeyLeavesForTheDishListWithoutAnAdEvenWhileButtonsAreDead) {
    // Each flag gets a fresh game, since the back key leaves the stage for good.
    for (const char* flag : {"1", "0"}) {
        Game g(onStage({{"SETTINGTOUCH", flag}}));
        size_t shown = g.events("ad.show").size();
        g.back();
        EXPECT_EQ(g.events("sfx.stopall").size(), 1u) << flag;
        auto replaced = g.events("scene.replace");
        ASSERT_EQ(replaced.size(), 1u) << flag;
        EXPECT_EQ(replaced[0]["scene"], "LevelScreen");
        // Half the length of the fade that the home button uses, so 0.6 s is enough to arrive.
        EXPECT_DOUBLE_EQ(replaced[0]["fade"].get<double>(), 0.5);
        g.run(0.6);
        EXPECT_EQ(g.scene(), "LevelScreen") << flag;
        EXPECT_EQ(g.events("ad.show").size(), shown) << flag;
    }
}
