// Actions on game time: timing of sequences and leftover time, call-back order, spawns, repeats, relative
// steps, eases, rotation, and call-backs that tear down their own node.
#include <cmath>
#include <memory>

#include "test_core_fixture.h"

using namespace eng;
using coretest::CoreTest;

using ActionsTest = CoreTest;

// At the default sixty frames a second, half a second is thirty frames. The 30th must both finish
// the move and run the call-back, neither a frame early nor a frame late.
TEST_F(ActionsTest, CallBackAfterMoveRunsInTheFrameHalfASecondIsReached) {
    auto n = box(0, 0, 10, 10);
    uint64_t calledAt = 0;
    n->runAction(act::sequence({act::moveBy(0.5f, {60, 0}), act::callBack([&] { calledAt = frame(); })}));
    frames(29);
    // Frames count from 1, so 0 means that the call-back has not run.
    EXPECT_EQ(calledAt, 0u);
    EXPECT_LT(n->getPositionX(), 60);
    frames(1);
    EXPECT_EQ(calledAt, 30u);
    EXPECT_FLOAT_EQ(n->getPositionX(), 60);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, SequenceHandsLeftoverTimeToTheNextStep) {
    // Steps of 0.1 s make the 0.25 s delay end inside the third frame, which leaves 0.05 s to hand
    // on.
    Engine::get().setFrameInterval(0.1);
    auto n = box(0, 0, 10, 10);
    n->runAction(act::sequence({act::delay(0.25f), act::moveBy(0.5f, {100, 0})}));
    frames(3);  // 0.3 s: the move has had 0.05 s of its 0.5 s
    // 0.05 s of 0.5 s is a tenth of the 100 units; a sequence that dropped the leftover would
    // still stand at 0.
    EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
    frames(5);  // 0.8 s: done, with time to spare
    EXPECT_FLOAT_EQ(n->getPositionX(), 100);
}

TEST_F(ActionsTest, InstantStepsRunInOrderInTheSameFrame) {
    auto n = box(0, 0, 10, 10);
    std::vector<std::string> log;
    n->runAction(act::sequence({act::callBack([&] { log.push_back("a" + std::to_string(frame())); }),
                                act::place({5, 5}), act::hide(),
                                act::callBack([&] { log.push_back("b" + std::to_string(frame())); }),
                                act::moveBy(0, {1, 0}),
                                act::callBack([&] { log.push_back("c" + std::to_string(frame())); }),
                                act::show()}));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "c1"}));
    // place() sets (5, 5), and the moveBy of no length still applies its whole step of (1, 0).
    EXPECT_EQ(n->getPosition(), Vec2(6, 5));
    // hide() ran before show(), so the visibility depends on the order as well.
    EXPECT_TRUE(n->isVisible());
}

TEST_F(ActionsTest, ActionRunDuringAFrameStartsWithNoTimeElapsed) {
    // Run from a call-back of another node's action (stepped before or after it), from a schedule and from a
    // node added mid-frame: each makes its first, zero-time step in that same frame.
    auto early = box(0, 0, 10, 10);
    // The two nodes start actions on each other, which covers a target already stepped in this
    // frame and one whose turn is still to come.
    auto late = box(0, 0, 10, 10);
    std::vector<uint64_t> seen;
    // Logs the frame of its first step, then moves one unit a second: the log shows when it
    // started, the position how much time it has had since.
    auto mark = [&] { return act::sequence({act::callBack([&] { seen.push_back(frame()); }), act::moveBy(1, {1, 0})}); };
    NodePtr fresh;
    late->runAction(act::sequence({act::delay(0.1f), act::callBack([&] {
                                       early->runAction(mark());  // already stepped this frame
                                       fresh = Node::create();
                                       scene->addChild(fresh);
                                       fresh->runAction(mark());  // not in the tree when the frame began
                                   })}));
    early->runAction(act::sequence({act::delay(0.1f), act::callBack([&] { late->runAction(mark()); })}));
    scene->scheduleOnce([&](float) { scene->runAction(mark()); }, 0.1f, "s");
    // 0.1 s is six frames, so all three triggers fire in the sixth. They start four marks: on
    // `early`, `fresh`, `late` and the scene.
    frames(6);
    ASSERT_EQ(seen.size(), 4u);
    for (auto f : seen) EXPECT_EQ(f, 6u);
    // And their time then advances one frame interval a frame.
    frames(30);
    // Thirty frames at one unit a second make 0.5; if the starting frame's interval counted too,
    // it would be about 0.517.
    EXPECT_NEAR(early->getPositionX(), 0.5f, 1e-4);
    EXPECT_NEAR(fresh->getPositionX(), 0.5f, 1e-4);
}

TEST_F(ActionsTest, SpawnLastsAsLongAsItsLongestMember) {
    auto n = box(0, 0, 10, 10);
    uint64_t calledAt = 0;
    n->runAction(act::sequence({act::spawn({act::moveTo(0.5f, {50, 0}), act::delay(1.0f), act::fadeOut(0.25f)}),
                                act::callBack([&] { calledAt = frame(); })}));
    frames(30);
    // After 0.5 s the move and the fade are done, but the delay of 1 s keeps the spawn going, so
    // the call-back has to wait for frame 60.
    EXPECT_FLOAT_EQ(n->getPositionX(), 50);
    EXPECT_EQ(n->getOpacity(), 0);
    EXPECT_EQ(calledAt, 0u);
    // The sequence counts as one action, whatever is running inside it.
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);
    frames(30);
    EXPECT_EQ(calledAt, 60u);
}

TEST_F(ActionsTest, RepeatForeverRestartsWithLeftoverAndNeverHangsOnAnInstantCycle) {
    auto n = box(0, 0, 10, 10);
    int cycles = 0, instant = 0;
    n->runAction(act::repeatForever(act::sequence({act::delay(0.1f), act::callBack([&] { ++cycles; })})));
    // A cycle of no length could start again without end inside a single frame.
    n->runAction(act::repeatForever(act::callBack([&] { ++instant; })));
    frames(60);
    // Sixty frames hold ten cycles of six frames; time lost at a restart could push the tenth past
    // the end.
    EXPECT_EQ(cycles, 10);
    EXPECT_EQ(instant, 60);  // one cycle a frame
    EXPECT_EQ(n->getNumberOfRunningActions(), 2);
    // Endless actions have to stop on request too: ten further frames add no cycle.
    n->stopAllActions();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
    frames(10);
    EXPECT_EQ(cycles, 10);
}

TEST_F(ActionsTest, RelativeStepsStartFromTheValueWhenTheyBegin) {
    auto n = box(0, 0, 10, 10);
    n->setRotation(30);
    auto seq = act::sequence({act::moveTo(0.1f, {100, 0}), act::moveBy(0.1f, {10, 5}), act::rotateBy(0.1f, 90)});
    n->runAction(seq);
    // The rotate step reads its start when its turn comes, after 0.2 s: 45 + 90 = 135. A start
    // remembered from the run would end at 120.
    n->setRotation(45);  // changed after the run but before the rotate step begins
    frames(30);
    // The moveBy starts where the moveTo ended, so 100 + 10.
    EXPECT_FLOAT_EQ(n->getPositionX(), 110);
    EXPECT_FLOAT_EQ(n->getPositionY(), 5);
    EXPECT_FLOAT_EQ(n->getRotation(), 135);
}

TEST_F(ActionsTest, SideBySideActionsOnOneNode) {
    auto n = box(0, 0, 10, 10);
    n->runAction(act::moveTo(0.5f, {100, 0}));
    n->runAction(act::scaleTo(0.25f, 2.0f, 3.0f));
    n->runAction(act::fadeTo(0.5f, 100));
    EXPECT_EQ(n->getNumberOfRunningActions(), 3);
    // Fifteen frames are 0.25 s: the scale is finished and no longer counted, the move is half way
    // and the fade is still running.
    frames(15);
    EXPECT_FLOAT_EQ(n->getScaleX(), 2);
    EXPECT_FLOAT_EQ(n->getScaleY(), 3);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 2);
    frames(15);
    EXPECT_EQ(n->getOpacity(), 100);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, EasesReachTheirEndValuesExactly) {
    // Holds a maker instead of an action, since each curve is wrapped around both a move and a
    // scale.
    struct Case {
        const char* name;
        IntervalPtr (*make)(IntervalPtr);
    };
    const Case cases[] = {
        {"backInOut", [](IntervalPtr a) { return act::easeBackInOut(a); }},
        {"elastic", [](IntervalPtr a) { return act::easeElasticInOut(a, 0.3f); }},
        {"elasticDefaultPeriod", [](IntervalPtr a) { return act::easeElasticInOut(a, 0); }},
        {"inOut", [](IntervalPtr a) { return act::easeInOut(a, 3); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = box(3, 7, 10, 10);
        n->runAction(c.make(act::moveTo(0.5f, {200, -40})));
        n->runAction(c.make(act::scaleTo(0.5f, 0.8f)));
        frames(30);
        // Compared exactly: the last step must land on the target itself, whatever rounding the
        // curve has at its end.
        EXPECT_EQ(n->getPosition(), Vec2(200, -40));
        EXPECT_EQ(n->getScale(), 0.8f);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0);
    }
    // The curves start at 0, end at 1, and overshoot on the way.
    EXPECT_EQ(act::backInOut(0), 0);
    // Only near 1 is asked of the curve here, so the exact end values above cannot rest on it.
    EXPECT_NEAR(act::backInOut(1), 1, 1e-6);
    EXPECT_LT(act::backInOut(0.1f), 0);
    EXPECT_GT(act::backInOut(0.9f), 1);
    EXPECT_NEAR(act::backInOut(0.5f), 0.5f, 1e-6);
    EXPECT_EQ(act::elasticInOut(0, 0.3f), 0);
    EXPECT_EQ(act::elasticInOut(1, 0.3f), 1);
    // The bounds start at the curve's ends, so they move only if one of the 99 samples leaves the
    // range from 0 to 1.
    float lo = 0, hi = 1;
    for (int i = 1; i < 100; ++i) {
        lo = std::min(lo, act::elasticInOut(i / 100.0f, 0.3f));
        hi = std::max(hi, act::elasticInOut(i / 100.0f, 0.3f));
    }
    EXPECT_LT(lo, 0);
    EXPECT_GT(hi, 1);
}

TEST_F(ActionsTest, EaseOverASequenceRunsItsCallBacks) {
    auto n = box(0, 0, 10, 10);
    int calls = 0;
    // The ease bends the time of the whole sequence, and the call-back between the two moves still
    // has to run exactly once.
    n->runAction(act::easeInOut(act::sequence({act::moveBy(0.2f, {10, 0}), act::callBack([&] { ++calls; }),
                                               act::moveBy(0.2f, {10, 0})})));
    // The two moves last 0.4 s together, which is 24 frames.
    frames(24);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(n->getPositionX(), 20);
}

TEST_F(ActionsTest, RotateToTakesTheShorterWay) {
    struct Case {
        float from, to, atHalf;
    };
    // The half-way angle shows which way was taken: 350 to 10 goes up through 360, and 0 to 270
    // goes back 90 degrees, through -45. From 720 the turn to 90 adds 90 to the full turns already
    // there, so 765 is half way. An exact half turn goes up.
    const Case cases[] = {{350, 10, 360}, {10, 350, 0}, {0, 270, -45}, {-170, 170, -180}, {720, 90, 765}, {0, 180, 90}};
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        auto n = box(0, 0, 10, 10);
        n->setRotation(c.from);
        n->runAction(act::rotateTo(0.5f, c.to));
        frames(15);
        EXPECT_NEAR(n->getRotation(), c.atHalf, 1e-3);
        frames(15);
        // The angle reads back as it was asked for, although the way there may end a full turn
        // off: from 350 the turn leads to 370, and 10 is read.
        EXPECT_EQ(n->getRotation(), c.to);
    }
}

TEST_F(ActionsTest, FadesAndOpacityReadBackExactly) {
    auto n = box(0, 0, 10, 10);
    n->setOpacity(254);
    EXPECT_EQ(n->getOpacity(), 254);
    // Out of range values are clamped, not wrapped: 300 cut down to a byte would be 44.
    n->setOpacity(300);
    EXPECT_EQ(n->getOpacity(), 255);
    n->setOpacity(-5);
    EXPECT_EQ(n->getOpacity(), 0);
    n->runAction(act::fadeIn(0.5f));
    frames(15);
    // Half of 255 is 127.5, so rounding either way passes.
    EXPECT_NEAR(n->getOpacity(), 128, 1);
    frames(15);
    EXPECT_EQ(n->getOpacity(), 255);
    n->runAction(act::fadeOut(0.1f));
    frames(6);
    EXPECT_EQ(n->getOpacity(), 0);
}

TEST_F(ActionsTest, CallBackThatTearsDownItsOwnNodeIsSafe) {
    // Stop all actions, remove the node, and replace the scene, each from inside the node's own sequence.
    int after = 0;
    std::weak_ptr<Node> gone;
    {
        // The block drops the test's own references, so `gone` can expire only if the engine has
        // let go of the node too.
        auto a = box(0, 0, 10, 10);
        // The call-back holds a raw pointer, as a shared one inside the node's own action could
        // keep the node alive. The stop has to end this sequence before its next step, and also
        // the move beside it.
        a->runAction(act::sequence({act::delay(0.1f), act::callBack([n = a.get()] { n->stopAllActions(); }),
                                    act::callBack([&] { ++after; })}));
        a->runAction(act::moveBy(1, {10, 0}));
        auto b = box(0, 0, 10, 10);
        gone = b;
        b->runAction(act::sequence({act::callBack([n = b.get()] { n->removeFromParent(); }),
                                    act::callBack([&] { ++after; })}));
        // A second action on the same node, with a removal of its own: neither tail may run once
        // the node is out of the scene.
        b->runAction(act::repeatForever(act::sequence({act::removeSelf(), act::callBack([&] { ++after; })})));
        frames(10);
        EXPECT_EQ(a->getNumberOfRunningActions(), 0);
        // The sequence was started first, so it stops the move before the move's sixth step: five
        // steps of 10 / 60 make about 0.83.
        EXPECT_NEAR(a->getPositionX(), 10 * 5 / 60.0, 1e-4);  // the move stopped in the sixth frame
    }
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(after, 0);

    auto c = box(0, 0, 10, 10);
    std::weak_ptr<Scene> oldScene = scene;
    // The first step replaces the scene and the second would empty the old one under the running
    // sequence. However far it gets, the last step must not run.
    c->runAction(act::sequence({act::callBack([] { Engine::get().replaceScene(Scene::create()); }),
                                act::callBack([n = c.get()] { n->getParent()->removeAllChildren(); }),
                                act::callBack([&] { ++after; })}));
    // With both references dropped, only the engine could still hold the old scene, and it must
    // have let go within two frames.
    c.reset();
    scene.reset();
    frames(2);
    EXPECT_TRUE(oldScene.expired());
    EXPECT_EQ(after, 0);
}

TEST_F(ActionsTest, ActionsWaitWhileTheNodeIsNotInTheRunningScene) {
    auto n = Node::create();
    n->runAction(act::moveBy(0.5f, {50, 0}));
    frames(30);
    // Outside the scene the move uses up no time, so it starts from its beginning once the node is
    // added.
    EXPECT_EQ(n->getPositionX(), 0);
    scene->addChild(n);
    frames(15);
    EXPECT_NEAR(n->getPositionX(), 25, 1e-3);
    // Removal pauses the move without cancelling it: it stays at 25 and goes on from there later.
    n->removeFromParent();
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 25, 1e-3);
    scene->addChild(n);
    // The ticks continue, but a stopped loop gives the actions no time even though the node is in
    // the scene.
    Engine::get().stopLoop();
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 25, 1e-3);
    Engine::get().startLoop();
    frames(15);
    EXPECT_FLOAT_EQ(n->getPositionX(), 50);
}

TEST_F(ActionsTest, RunningTheSameActionObjectAgainRestartsIt) {
    auto n = box(0, 0, 10, 10);
    auto move = act::moveBy(0.5f, {60, 0});
    n->runAction(move);
    frames(15);
    n->runAction(move);  // from x = 30, not stepped twice a frame
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);
    frames(15);
    // Half of the new run adds 30 to the 30 where it began.
    EXPECT_NEAR(n->getPositionX(), 60, 1e-3);
    frames(15);
    // The restarted run covers its full 60 units from 30, not just what was left of the first.
    EXPECT_FLOAT_EQ(n->getPositionX(), 90);
}

TEST_F(ActionsTest, CallBackThatStopsItsNodeAndRunsANewAnimationOnIt) {
    // The common "stop what you do, do this instead" from inside the node's own sequence.
    auto n = box(0, 0, 10, 10);
    // The new sequence adds 1 and the old tail 100, so the sum tells which of them ran.
    int tail = 0;
    n->runAction(act::sequence({act::delay(0.1f), act::callBack([&, self = n.get()] {
                                    // Ends the very sequence that is running this call-back; the
                                    // actions started next must not be swept away with it.
                                    self->stopAllActions();
                                    self->runAction(act::spawn({act::moveBy(0.5f, {50, 0}), act::scaleTo(0.5f, 2)}));
                                    self->runAction(act::sequence({act::callBack([&] { ++tail; }), act::fadeOut(0.5f)}));
                                }),
                                act::callBack([&] { tail += 100; })}));
    frames(6);
    EXPECT_EQ(tail, 1);  // the new sequence's head ran in the same frame, the old sequence's tail never
    // The spawn and the new sequence; the stopped one no longer counts.
    EXPECT_EQ(n->getNumberOfRunningActions(), 2);
    // The new actions began with no time elapsed in frame 6, so their half second ends in frame
    // 36.
    frames(30);
    EXPECT_FLOAT_EQ(n->getPositionX(), 50);
    EXPECT_FLOAT_EQ(n->getScale(), 2);
    EXPECT_EQ(n->getOpacity(), 0);
    EXPECT_EQ(tail, 1);
}
