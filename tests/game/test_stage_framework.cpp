// The skeleton every stage shares, through a small stage that exists only in this test.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <set>

#include "Engine.h"
#include "Harness.h"
#include "app/Globals.h"
#include "app/SceneRegistry.h"
#include "stages/common/StageScene.h"

using tavolette::test::Game;
using tavolette::test::GameOptions;

namespace {

// Values the next FrameworkStage is built with; each test sets what it needs.
StageScene::StageValues nextValues;

class FrameworkStage : public StageScene {
public:
    FrameworkStage() { values = nextValues; }
    static std::shared_ptr<FrameworkStage> createScene() { return tavolette::createScene<FrameworkStage>(); }
    bool init() {
        if (!initStage()) return false;
        bowl = addSprite("Bowl.png", "bowl", design(200, 300), 5);
        pan = addSprite("Pan.png", "pan", design(600, 500), 5);
        addNextButton();
        addHands();
        return true;
    }
    std::string sceneName() const override { return "FrameworkStage"; }

    using StageScene::ChangeScene;
    using StageScene::HideHint;
    using StageScene::LevelComplete;
    using StageScene::MoveHandIndication;
    using StageScene::pressNext;
    using StageScene::promptTap;
    using StageScene::ShowHint;
    using StageScene::ToolCompleteParticle;
    using StageScene::hintHand;
    using StageScene::hintState;
    using StageScene::nextButton;
    using StageScene::tapHand;

    eng::SpritePtr bowl, pan;

protected:
    std::pair<eng::Node*, eng::Node*> hintTarget(int state) override {
        if (state == 1) return {bowl.get(), pan.get()};
        return {nullptr, nullptr};
    }
};
TAVOLETTE_REGISTER_SCENE(FrameworkStage)

FrameworkStage& stage() {
    auto* s = dynamic_cast<FrameworkStage*>(eng::Engine::get().getRunningScene());
    EXPECT_NE(s, nullptr);
    return *s;
}

GameOptions withStage(StageScene::StageValues v) {
    nextValues = std::move(v);
    GameOptions o;
    o.start = "FrameworkStage";
    return o;
}

// The game launched straight into a FrameworkStage built with the given values.
struct StageGame : Game {
    explicit StageGame(StageScene::StageValues v = {}) : Game(withStage(std::move(v))) {}
};

std::vector<std::string> effectFiles(const Game& g) {
    std::vector<std::string> files;
    for (auto& e : g.events("sfx.play")) files.push_back(e["file"]);
    return files;
}

// Moves are checked to within a couple of frames of travel.
void expectNear(eng::Vec2 a, eng::Vec2 b, float tolerance = 0.5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

}  // namespace

TEST(StageFramework, InitBuildsPanelBackgroundNextButtonAndHands) {
    StageScene::StageValues v;
    v.hasTapHand = true;
    v.hintHandZ = 500;
    v.nextButtonPark = {1705, 860};
    StageGame g(v);
    auto* panel = g.node("settingPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), 1000);
    auto* bg = g.node("background");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->imageName(), "Coocking_Bg.png");
    EXPECT_EQ(bg->getLocalZOrder(), 0);
    expectNear(bg->getPosition(), {384, 512});

    auto& s = stage();
    EXPECT_EQ(s.nextButton->getLocalZOrder(), 100);
    expectNear(s.nextButton->getPosition(), {1705, 860});
    EXPECT_EQ(s.nextButton->getNumberOfRunningActions(), 1);  // the pulse
    ASSERT_NE(s.tapHand, nullptr);
    expectNear(s.tapHand->getPosition(), {2705, 510});
    EXPECT_EQ(s.tapHand->getLocalZOrder(), 500);
    expectNear(s.hintHand->getPosition(), {12705, 510});
    EXPECT_FLOAT_EQ(s.hintHand->getScaleX(), 0.8f);
    EXPECT_EQ(s.hintHand->getLocalZOrder(), 500);
    EXPECT_EQ(s.hintHand->getNumberOfRunningActions(), 0);

    // The Next button breathes between 0.9 and 1 of its size.
    g.run(1.0);
    EXPECT_NEAR(s.nextButton->getScaleX(), 0.9f, 0.01f);
    g.run(1.0);
    EXPECT_NEAR(s.nextButton->getScaleX(), 1.0f, 0.01f);
}

TEST(StageFramework, StageWithoutTapHandHasNone) {
    StageGame g;
    EXPECT_EQ(stage().tapHand, nullptr);
    EXPECT_EQ(g.node("tapHand"), nullptr);
}

TEST(StageFramework, ShowHintDoesNothingForAStateWithoutHint) {
    StageGame g;
    auto& s = stage();
    for (int state : {0, 2, -1}) {
        s.hintState = state;
        s.ShowHint();
        g.run(0.5);
        EXPECT_EQ(s.hintHand->getNumberOfRunningActions(), 0) << state;
        expectNear(s.hintHand->getPosition(), {12705, 510});
    }
}

TEST(StageFramework, ShowHintLoopsFromSourceToTargetTakenAtCallTime) {
    StageGame g;
    auto& s = stage();
    s.hintHand->setVisible(false);
    s.hintState = 1;
    s.ShowHint();
    g.frames(1);
    EXPECT_TRUE(s.hintHand->isVisible());
    g.run(1.0);
    expectNear(s.hintHand->getPosition(), {400, 400}, 8);  // half way from (200, 300) to (600, 500)

    // The bowl moves away: the running loop keeps the places it was given. A quarter into the second cycle:
    s.bowl->setPosition(50, 50);
    g.run(1.5);
    expectNear(s.hintHand->getPosition(), {300, 350}, 8);
    EXPECT_TRUE(s.hintHand->isVisible());

    s.HideHint();
    EXPECT_FALSE(s.hintHand->isVisible());
    EXPECT_EQ(s.hintHand->getNumberOfRunningActions(), 0);
}

TEST(StageFramework, ShowHintStopsARunningLoopOnlyWhenTheStageAsksForIt) {
    for (bool stops : {false, true}) {
        StageScene::StageValues v;
        v.showHintStopsHand = stops;
        StageGame g(v);
        auto& s = stage();
        s.hintState = 1;
        s.ShowHint();
        g.run(0.5);
        s.ShowHint();
        EXPECT_EQ(s.hintHand->getNumberOfRunningActions(), stops ? 1 : 2) << stops;
    }
}

TEST(StageFramework, MoveHandIndicationReplacesTheLoopAndKeepsTheHandsVisibility) {
    StageGame g;
    auto& s = stage();
    s.hintState = 1;
    s.ShowHint();
    s.hintHand->setVisible(false);
    s.MoveHandIndication({100, 100}, {300, 100});
    EXPECT_EQ(s.hintHand->getNumberOfRunningActions(), 1);
    g.run(1.0);
    expectNear(s.hintHand->getPosition(), {200, 100}, 8);
    EXPECT_FALSE(s.hintHand->isVisible());  // hidden when called: hidden for the first cycle
    g.run(1.1);
    EXPECT_TRUE(s.hintHand->isVisible());
}

TEST(StageFramework, PraiseVoiceIsDrawnFromOneToSixAndEveryBurstStays) {
    StageScene::StageValues v;
    v.praisePoint = {285, 439};
    StageGame g(v);
    auto& s = stage();
    std::set<int> seen;
    const int calls = 120;
    for (int i = 0; i < calls; ++i) {
        s.ToolCompleteParticle();
        g.frames(1);  // one a frame: two in one frame would sound as one
    }
    auto files = effectFiles(g);
    ASSERT_EQ(files.size(), 2u * calls);
    for (int i = 0; i < calls; ++i) {
        EXPECT_EQ(files[2 * i], "particle.mp3");
        int n = 0;
        ASSERT_EQ(std::sscanf(files[2 * i + 1].c_str(), "Appri_%d.mp3", &n), 1) << files[2 * i + 1];
        seen.insert(n);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6}));

    int bursts = 0;
    for (auto& child : s.getChildren()) {
        if (child->getName() != "toolParticle") continue;
        ++bursts;
        EXPECT_EQ(child->getLocalZOrder(), 100);
        expectNear(child->getPosition(), {285, 439});
    }
    EXPECT_EQ(bursts, calls);
}

// The next step's words let the praise for the last one have its second, and no more: asked for during the
// praise, they come a second after it began; asked for later, at once.
TEST(StageFramework, NextStepsWordsWaitOutTheFirstSecondOfThePraise) {
    struct Case {
        double askedAfter;  // seconds after the praise
        double saidAfter;
    };
    for (const Case c : {Case{0.0, 1.0}, Case{0.2, 1.0}, Case{0.6, 1.0}, Case{1.2, 1.2}}) {
        SCOPED_TRACE(c.askedAfter);
        StageGame g;
        auto& s = stage();
        g.frames(1);
        const double praisedAt = eng::Engine::get().getTime();
        s.ToolCompleteParticle();
        g.run(c.askedAfter);
        s.promptTap("z_PickFruit.mp3", s.bowl.get());
        g.run(2.0);
        std::vector<double> said;
        for (auto& e : g.events("sfx.play"))
            if (e["file"] == "z_PickFruit.mp3") said.push_back(e["t"].get<double>() - praisedAt);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NEAR(said[0], c.saidAfter, 1.5 / 60);
    }
}

TEST(StageFramework, LevelCompleteSoundsBurstsAndBringsTheNextButton) {
    StageScene::StageValues v;
    v.levelCompleteVoice = "well_done.mp3";
    v.levelParticlePoint = {384, 512};
    v.levelParticleZ = 100;
    v.nextEaseBackInOut = true;
    StageGame g(v);
    auto& s = stage();
    s.LevelComplete();
    EXPECT_EQ(effectFiles(g), (std::vector<std::string>{"well_done.mp3", "LevelComplete.mp3"}));
    auto* particle = g.node("levelParticle");
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->getLocalZOrder(), 100);
    expectNear(particle->getPosition(), {384, 512});
    g.run(2.0);
    expectNear(s.nextButton->getPosition(), {705, 860});
}

TEST(StageFramework, NextPressBouncesThenAsksForTheAdAndFadesToTheNextScene) {
    struct Case {
        StageScene::Ad ad;
        std::vector<std::string> placements;
    };
    for (const Case& c : {Case{StageScene::Ad::None, {}}, Case{StageScene::Ad::Full, {"gameover"}},
                          Case{StageScene::Ad::Video, {"rewarded"}}}) {
        StageScene::StageValues v;
        v.nextScene = "LevelScreen";
        v.adBeforeNext = c.ad;
        StageGame g(v);
        size_t shownAtStart = g.events("ad.show").size();
        stage().pressNext();
        EXPECT_EQ(effectFiles(g).back(), "tap.mp3");
        g.run(0.15);  // the bounce takes 0.2 s
        EXPECT_TRUE(g.events("scene.replace").empty());
        g.run(0.1);
        auto replaced = g.events("scene.replace");
        ASSERT_EQ(replaced.size(), 1u);
        EXPECT_EQ(replaced[0]["scene"], "LevelScreen");
        EXPECT_DOUBLE_EQ(replaced[0]["fade"].get<double>(), 1.0);
        std::vector<std::string> placements;
        auto shows = g.events("ad.show");
        for (size_t i = shownAtStart; i < shows.size(); ++i) placements.push_back(shows[i]["placement"]);
        EXPECT_EQ(placements, c.placements);
        g.run(1.1);
        EXPECT_EQ(g.scene(), "LevelScreen");
    }
}

// A stage that leads to a scene the game does not have is an error, and the child is not left stranded on it.
TEST(StageFramework, ChangeSceneToASceneNotInTheGameIsAnErrorAndGoesToTheDishList) {
    StageScene::StageValues v;
    v.nextScene = "NoSuchStage_S9";
    StageGame g(v);
    stage().ChangeScene();
    g.run(1.5);
    ASSERT_EQ(g.events("scene.missing").size(), 1u);
    EXPECT_EQ(g.events("scene.missing")[0]["scene"], "NoSuchStage_S9");
    EXPECT_EQ(g.scene(), "LevelScreen");
}

// Every stage of the game leads to a scene the game has.
TEST(StageFramework, EveryStageLeadsToARegisteredScene) {
    Game g;
    int stages = 0;
    for (const auto& [name, make] : tavolette::sceneRegistry()) {
        // The game's stages are named dish_S<n>; the tests' own little stages are not.
        if (!std::regex_search(name, std::regex("_S[0-9]+$"))) continue;
        auto scene = make();
        ASSERT_NE(scene, nullptr) << name << " cannot be created";
        if (auto* s = dynamic_cast<StageScene*>(scene.get())) {
            ++stages;
            EXPECT_TRUE(tavolette::sceneExists(s->nextSceneName()))
                << name << " leads to '" << s->nextSceneName() << "', which the game does not have";
        }
    }
    EXPECT_GE(stages, 4);
}

// Next pressed twice quickly: both bounces finish, but the stage leaves once, with one ad.
TEST(StageFramework, ADoubleTapOnNextLeavesOnceWithOneAd) {
    StageScene::StageValues v;
    v.nextScene = "LevelScreen";
    v.adBeforeNext = StageScene::Ad::Full;
    StageGame g(v);
    size_t shownAtStart = g.events("ad.show").size();
    stage().pressNext();
    g.frames(3);
    stage().pressNext();
    g.run(1.5);
    EXPECT_EQ(g.events("ad.show").size(), shownAtStart + 1);
    EXPECT_EQ(g.events("scene.replace").size(), 1u);
}
