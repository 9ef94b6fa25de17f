// Carry and drop through the stage skeleton's table, on a small stage of this test's own: a bowl carried to a
// pan, with the drop test and the release of each case.
#include <gtest/gtest.h>

#include <string>

#include "Engine.h"
#include "Harness.h"
#include "app/SceneRegistry.h"
#include "stages/common/StageScene.h"

using tavolette::DropTest;
using tavolette::Release;
using tavolette::test::Game;
using tavolette::test::GameOptions;

namespace {

// The rule the next CarryStage is built with (object and target are filled in by the stage).
tavolette::CarryRule nextRule;

class CarryStage : public StageScene {
public:
    static std::shared_ptr<CarryStage> createScene() { return tavolette::createScene<CarryStage>(); }
    bool init() {
        if (!initStage()) return false;
        // Bowl 100 x 100 at (200, 300); pan 100 x 100 at (600, 300); a 20 x 20 probe.
        bowl = addSprite("CloseNormal.png", "bowl", design(200, 300), 5);
        pan = addSprite("CloseNormal.png", "pan", design(600, 300), 5);
        probe = addSprite("CloseNormal.png", "touchProbe", design(-1000, -1000), -10);
        for (auto* s : {bowl.get(), pan.get()}) s->setContentSize({100, 100});
        probe->setContentSize({20, 20});
        addHands();
        hintState = 1;
        tavolette::CarryRule r = nextRule;
        r.object = bowl.get();
        r.target = pan.get();
        r.probe = probe.get();
        r.drop = [this] { ++drops; };
        carry.add(r);
        return true;
    }
    std::string sceneName() const override { return "CarryStage"; }
    std::pair<eng::Node*, eng::Node*> hintTarget(int state) override {
        return state == 1 ? std::pair<eng::Node*, eng::Node*>{bowl.get(), pan.get()}
                          : std::pair<eng::Node*, eng::Node*>{nullptr, nullptr};
    }
    eng::Node* carried() const { return carry.carried(); }
    using StageScene::carry;
    using StageScene::hintHand;

    eng::SpritePtr bowl, pan, probe;
    int drops = 0;
};
TAVOLETTE_REGISTER_SCENE(CarryStage)

CarryStage& stage() { return *dynamic_cast<CarryStage*>(eng::Engine::get().getRunningScene()); }

struct CarryGame : Game {
    explicit CarryGame(tavolette::CarryRule rule = {})
        : Game([&] {
              nextRule = std::move(rule);
              GameOptions o;
              o.start = "CarryStage";
              return o;
          }()) {}
};

// Moves finger `id` from (x1, y) to (x2, y) in steps of 10.
void slide(Game& g, float x1, float x2, float y, int id = 0) {
    for (float x = x1; x1 < x2 ? x <= x2 : x >= x2; x += x1 < x2 ? 10 : -10) {
        g.move(x, y, id);
        g.frames(1);
    }
}

TEST(Carry, PickUpRaisesAndFollowsTheFingerThenDropsTheMomentTheFingerEntersTheTarget) {
    CarryGame g;
    auto& s = stage();
    g.down(200, 300);
    EXPECT_EQ(s.bowl->getOpacity(), 254);
    EXPECT_EQ(s.bowl->getLocalZOrder(), 100);
    EXPECT_EQ(tavolette::test::sfx(g, "pick_up_tool.mp3"), 1);
    EXPECT_FALSE(s.hintHand->isVisible());
    g.move(260, 320);
    // The centre follows the finger with no grab offset.
    EXPECT_FLOAT_EQ(s.bowl->getPositionX(), 260);
    EXPECT_FLOAT_EQ(s.bowl->getPositionY(), 320);
    slide(g, 260, 540, 320);
    EXPECT_EQ(s.drops, 0);  // the bowl's box overlaps the pan long before, but the finger decides
    g.move(551, 320);
    EXPECT_EQ(s.drops, 1);
    EXPECT_EQ(s.carried(), nullptr);
    g.move(700, 320);
    g.up(700, 320);
    g.run(1);
    EXPECT_FLOAT_EQ(s.bowl->getPositionX(), 551);  // let go where it met the pan; no trip home
    EXPECT_EQ(s.drops, 1);
}

TEST(Carry, ALiftBeforeTheTargetSendsItHomeIn0_5sThenItIsReadyAndTheHintIsBack) {
    CarryGame g;
    auto& s = stage();
    g.down(200, 300);
    slide(g, 200, 400, 300);
    g.up(400, 300);
    g.run(0.25);
    EXPECT_GT(s.bowl->getPositionX(), 200);
    EXPECT_EQ(s.bowl->getOpacity(), 254);
    g.down(s.bowl->getPositionX(), 300, 1);  // not to be picked up on its way home
    EXPECT_EQ(s.carried(), nullptr);
    g.up(s.bowl->getPositionX(), 300, 1);
    g.run(0.3);
    EXPECT_FLOAT_EQ(s.bowl->getPositionX(), 200);
    EXPECT_EQ(s.bowl->getOpacity(), 255);
    EXPECT_EQ(s.hintHand->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(s.bowl->getLocalZOrder(), 100);  // its own z-order only when the rule asks for it
}

TEST(Carry, OnlyTheCarryingFingerMovesItAndAFingerLandingOnItTakesItOver) {
    CarryGame g({.restoreZ = true});
    auto& s = stage();
    g.down(200, 300, 0);
    g.down(100, 800, 1);
    g.move(120, 820, 1);
    EXPECT_FLOAT_EQ(s.bowl->getPositionX(), 200);
    g.up(100, 800, 1);
    EXPECT_EQ(s.carried(), s.bowl.get());
    // Finger 0's lift is lost; finger 2 lands on the bowl and carries it on.
    g.down(210, 300, 2);
    slide(g, 210, 300, 300, 2);
    EXPECT_FLOAT_EQ(s.bowl->getPositionX(), 300);
    g.move(250, 300, 0);
    EXPECT_FLOAT_EQ(s.bowl->getPositionX(), 300);
    g.up(300, 300, 2);
    g.run(0.6);
    EXPECT_FLOAT_EQ(s.bowl->getPositionX(), 200);
    EXPECT_EQ(s.bowl->getLocalZOrder(), 5);
}

// The settings gear switches input off for a moment. A lift then still counts once input is back, and a finger
// landing elsewhere while the carrying one is gone (a lift nobody heard of) sends the object home as if it had
// been released: it never hangs in the air, busy, with the hint hidden.
TEST(Carry, ACarriedObjectWhoseFingerIsGoneGoesHome) {
    CarryGame g;
    auto& s = stage();
    g.down(200, 300);
    slide(g, 210, 300, 300);
    eng::Engine::get().setInputEnabled(false);
    g.up(300, 300);
    g.frames(30);
    EXPECT_EQ(s.carried(), s.bowl.get());
    eng::Engine::get().setInputEnabled(true);
    g.run(0.6);
    EXPECT_EQ(s.carried(), nullptr);
    EXPECT_FLOAT_EQ(s.bowl->getPositionX(), 200);
    EXPECT_EQ(s.bowl->getOpacity(), 255);
    EXPECT_GT(s.hintHand->getNumberOfRunningActions(), 0);

    eng::Touch lost;  // picked up by a finger whose lift never came
    lost.id = 7;
    lost.location = lost.start = {200, 300};
    s.carry.began(&lost);
    ASSERT_EQ(s.carried(), s.bowl.get());
    g.down(700, 900, 1);  // elsewhere: the bowl goes home
    EXPECT_EQ(s.carried(), nullptr);
    g.up(700, 900, 1);
    g.run(0.6);
    EXPECT_FLOAT_EQ(s.bowl->getPositionX(), 200);
    EXPECT_EQ(s.bowl->getOpacity(), 255);
}

// Where the drop comes, for each test: the finger at x with the bowl (100 wide) centred under it, the pan's
// box starting at x 550.
TEST(Carry, EachDropTestMeetsTheTargetWhereItShould) {
    struct Case {
        DropTest test;
        float firstDropX;  // the first finger x (in steps of 10) at which it drops
    };
    for (auto [test, firstDropX] : {Case{DropTest::Finger, 550}, Case{DropTest::Probe, 540},
                                    Case{DropTest::Box, 500}}) {
        CarryGame g({.test = test});
        auto& s = stage();
        g.down(200, 300);
        float x = 200;
        while (s.drops == 0 && x < 700) {
            x += 10;
            g.move(x, 300);
        }
        EXPECT_FLOAT_EQ(x, firstDropX) << "test " << int(test);
    }
}

TEST(Carry, AStayingObjectWaitsWhereItIsAndFollowsTheNextFingerThatMoves) {
    CarryGame g({.release = Release::Stay});
    auto& s = stage();
    g.down(200, 300);
    slide(g, 200, 300, 300);
    g.up(300, 300);
    g.run(1);
    EXPECT_FLOAT_EQ(s.bowl->getPositionX(), 300);
    EXPECT_EQ(s.carried(), s.bowl.get());
    g.down(100, 700, 3);
    g.move(400, 400, 3);  // a finger somewhere else, moving
    EXPECT_FLOAT_EQ(s.bowl->getPositionX(), 400);
    g.move(560, 300, 3);
    EXPECT_EQ(s.drops, 1);
}

TEST(Carry, ANotReadyOrRefusedObjectIsNotPickedUp) {
    {
        CarryGame g({.ready = 253});
        g.down(200, 300);
        EXPECT_EQ(stage().carried(), nullptr);  // it is at 255, the rule wants its second job's 253
        g.up(200, 300);
        stage().bowl->setOpacity(253);
        g.down(200, 300);
        EXPECT_EQ(stage().carried(), stage().bowl.get());
    }
    {
        CarryGame g({.canPick = [] { return false; }});
        g.down(200, 300);
        EXPECT_EQ(stage().carried(), nullptr);
        EXPECT_EQ(stage().bowl->getOpacity(), 255);
    }
}

}  // namespace
