// Scenes and fades, the frame loop, schedules, input switches and starting over.
#include <unistd.h>

#include <memory>

#include "Audio.h"
#include "test_core_fixture.h"

using namespace eng;
using coretest::CoreTest;

namespace {

class NamedScene : public Scene {
public:
    explicit NamedScene(std::string n) : name_(std::move(n)) {}
    std::string sceneName() const override { return name_; }
    static std::shared_ptr<NamedScene> make(const std::string& n) { return std::make_shared<NamedScene>(n); }

private:
    std::string name_;
};

// A node that counts its frames through a schedule and an action.
struct Counter {
    NodePtr node = Node::create();
    int scheduled = 0, acted = 0;
    explicit Counter(Scene& s) {
        s.addChild(node);
        node->schedule([this](float) { ++scheduled; }, 0, "count");
        node->runAction(act::repeatForever(act::sequence({act::delay(1 / 60.0f), act::callBack([this] { ++acted; })})));
    }
};

std::shared_ptr<TouchListenerOneByOne> claimAll(Node& n, std::vector<std::string>& log, const std::string& tag) {
    auto l = TouchListenerOneByOne::create();
    l->onTouchBegan = [&log, tag](Touch*, Event*) { log.push_back(tag + ".began"); return true; };
    l->onTouchMoved = [&log, tag](Touch*, Event*) { log.push_back(tag + ".moved"); };
    l->onTouchEnded = [&log, tag](Touch*, Event*) { log.push_back(tag + ".ended"); };
    l->onTouchCancelled = [&log, tag](Touch*, Event*) { log.push_back(tag + ".cancelled"); };
    n.addEventListener(l);
    return l;
}

}  // namespace

using ScenesTest = CoreTest;

TEST_F(ScenesTest, RunTracesAtOnceAndAReplacementTakesEffectAtTheEndOfTheFrame) {
    EXPECT_EQ(events("scene.run").size(), 1u);
    auto a = NamedScene::make("A");
    std::weak_ptr<Scene> old = scene;
    std::weak_ptr<Node> oldChild = box(0, 0, 1, 1);
    int checks = 0;
    scene->runAction(act::callBack([&] {
        Engine::get().replaceScene(a);
        EXPECT_EQ(Engine::get().getRunningScene(), old.lock().get());  // still this frame's scene
        ++checks;
    }));
    scene.reset();
    frames(1);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(Engine::get().getRunningScene(), a.get());
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(old.expired());
    EXPECT_TRUE(oldChild.expired());
    auto replace = events("scene.replace");
    ASSERT_EQ(replace.size(), 1u);
    EXPECT_EQ(replace[0]["scene"], "A");
    EXPECT_EQ(replace[0]["fade"], 0);
    auto run = events("scene.run");
    ASSERT_EQ(run.size(), 2u);
    EXPECT_EQ(run[1]["scene"], "A");
    EXPECT_NEAR(run[1]["t"].get<double>(), 0.0167, 1e-9);
}

TEST_F(ScenesTest, FadeRunsBothScenesThenDestroysTheOutgoingOne) {
    Counter outgoing(*scene);
    auto in = NamedScene::make("In");
    Counter incoming(*in);
    std::weak_ptr<Node> outNode = outgoing.node;
    std::weak_ptr<Scene> outScene = scene;
    frames(10);
    EXPECT_EQ(outgoing.scheduled, 10);
    EXPECT_EQ(incoming.scheduled, 0);  // not running yet

    Engine::get().replaceScene(in, 0.5f);
    scene.reset();
    outgoing.node.reset();
    frames(1);  // the fade starts at the end of this frame
    EXPECT_TRUE(Engine::get().isFading());
    EXPECT_EQ(Engine::get().getRunningScene(), in.get());
    EXPECT_EQ(incoming.scheduled, 0);
    frames(29);
    EXPECT_TRUE(Engine::get().isFading());
    EXPECT_EQ(incoming.scheduled, 29);
    EXPECT_EQ(incoming.acted, 29);
    EXPECT_EQ(outgoing.scheduled, 40);  // the outgoing scene kept running
    EXPECT_EQ(outgoing.acted, 40);
    EXPECT_EQ(events("scene.run").size(), 1u);
    frames(1);  // 0.5 s after the fade began
    EXPECT_FALSE(Engine::get().isFading());
    EXPECT_EQ(Engine::get().getOutgoingScene(), nullptr);
    EXPECT_EQ(outgoing.scheduled, 41);
    EXPECT_TRUE(outNode.expired());
    EXPECT_TRUE(outScene.expired());
    auto run = events("scene.run");
    ASSERT_EQ(run.size(), 2u);
    EXPECT_EQ(run[1]["scene"], "In");
    EXPECT_NEAR(run[1]["t"].get<double>(), 41 / 60.0, 1e-4);
    EXPECT_EQ(events("scene.replace")[0]["fade"], 0.5);
}

TEST_F(ScenesTest, ReplaceDuringAFadeTakesTheIncomingPlaceAndRestartsTheFade) {
    auto first = NamedScene::make("First");
    auto second = NamedScene::make("Second");
    std::weak_ptr<Scene> firstWeak = first;
    Engine::get().replaceScene(first, 1.0f);
    first.reset();
    frames(31);
    Engine::get().replaceScene(second, 1.0f);
    frames(1);
    EXPECT_TRUE(firstWeak.expired());
    EXPECT_EQ(Engine::get().getRunningScene(), second.get());
    EXPECT_NE(Engine::get().getOutgoingScene(), nullptr);
    EXPECT_NEAR(Engine::get().fadeProgress(), 0, 1e-6);
    frames(59);
    EXPECT_TRUE(Engine::get().isFading());
    frames(1);
    EXPECT_FALSE(Engine::get().isFading());
    auto run = events("scene.run");
    ASSERT_EQ(run.size(), 2u);
    EXPECT_EQ(run[1]["scene"], "Second");
}

TEST_F(ScenesTest, NoInputReachesEitherSceneDuringAFadeAndClaimedTouchesAreCancelled) {
    std::vector<std::string> log;
    claimAll(*scene, log, "out");
    auto in = NamedScene::make("In");
    claimAll(*in, log, "in");
    auto keys = KeyListener::create();
    keys->onKeyReleased = [&](int code, Event*) { log.push_back("key" + std::to_string(code)); };
    in->addEventListener(keys);

    Engine::get().queueInput({InputEvent::TouchDown, 0, {10, 10}});
    frames(1);
    Engine::get().replaceScene(in, 0.5f);
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"out.began", "out.cancelled"}));
    log.clear();
    Engine::get().queueInput({InputEvent::TouchMove, 0, {20, 20}});
    Engine::get().queueInput({InputEvent::TouchUp, 0, {20, 20}});
    Engine::get().queueInput({InputEvent::TouchDown, 1, {20, 20}});
    Engine::get().queueInput({InputEvent::KeyUp, KEY_BACK, {}});
    frames(10);
    EXPECT_TRUE(log.empty());
    frames(20);  // fade over; what was sent during it is gone
    EXPECT_FALSE(Engine::get().isFading());
    EXPECT_TRUE(log.empty());
    Engine::get().queueInput({InputEvent::TouchUp, 1, {20, 20}});  // began during the fade: unknown finger
    Engine::get().queueInput({InputEvent::KeyUp, KEY_BACK, {}});
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"key6"}));
}

TEST_F(ScenesTest, SchedulesFireOncePerElapsedIntervalWhileRunning) {
    auto n = box(0, 0, 1, 1);
    std::vector<float> args;
    int once = 0, again = 0;
    n->schedule([&](float dt) { args.push_back(dt); }, 0.25f, "tick");
    n->schedule([&](float) { ++again; }, 0.1f, "tick");  // already scheduled: changes nothing
    n->scheduleOnce([&](float) { ++once; }, 0.5f, "once");
    EXPECT_TRUE(n->isScheduled("tick"));
    frames(29);
    EXPECT_EQ(once, 0);
    frames(1);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(n->isScheduled("once"));
    frames(30);
    EXPECT_EQ(args.size(), 4u);
    EXPECT_EQ(args[0], 0.25f);
    EXPECT_EQ(again, 0);
    EXPECT_EQ(once, 1);

    // Interval shorter than a frame: every elapsed interval still counts.
    int fast = 0;
    n->schedule([&](float) { ++fast; }, 0.01f, "fast");
    frames(60);
    EXPECT_NEAR(fast, 100, 1);

    // Paused while the loop is stopped or the node is out of the scene; unscheduling from inside a call-back.
    n->unschedule("fast");
    Engine::get().stopLoop();
    frames(60);
    EXPECT_EQ(args.size(), 8u);
    EXPECT_EQ(Engine::get().getTime(), 2.0);
    Engine::get().startLoop();
    n->removeFromParent();
    frames(60);
    EXPECT_EQ(args.size(), 8u);
    scene->addChild(n);
    n->schedule([&](float) { n->unscheduleAllCallbacks(); }, 0.25f, "stopper");
    frames(15);
    EXPECT_EQ(args.size(), 9u);  // "tick" went first in that frame
    frames(60);
    EXPECT_EQ(args.size(), 9u);
    EXPECT_FALSE(n->isScheduled("tick"));
    auto stops = events("loop.stop"), starts = events("loop.start");
    EXPECT_EQ(stops.size(), 1u);
    EXPECT_EQ(starts.size(), 1u);
}

TEST_F(ScenesTest, DisabledInputDropsQueuedEvents) {
    std::vector<std::string> log;
    claimAll(*scene, log, "s");
    Engine::get().setInputEnabled(false);
    Engine::get().queueInput({InputEvent::TouchDown, 0, {1, 1}});
    frames(1);
    Engine::get().setInputEnabled(true);
    frames(1);
    EXPECT_TRUE(log.empty());
    // Disabled by a handler: the rest of the frame's queue is dropped.
    auto l = TouchListenerOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) { Engine::get().setInputEnabled(false); return false; };
    scene->addEventListener(l);
    Engine::get().queueInput({InputEvent::TouchDown, 1, {1, 1}});
    Engine::get().queueInput({InputEvent::TouchDown, 2, {1, 1}});
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"s.began"}));
    auto ev = events("input");
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0]["enabled"], false);
    EXPECT_EQ(ev[1]["enabled"], true);
}

TEST_F(ScenesTest, ResetStartsOver) {
    auto n = box(0, 0, 1, 1);
    std::weak_ptr<Node> weak = n;
    n->runAction(act::moveBy(5, {1, 1}));
    Engine::get().setInputEnabled(false);
    Engine::get().stopLoop();
    Engine::get().queueInput({InputEvent::TouchDown, 0, {1, 1}});
    Engine::get().replaceScene(Scene::create(), 1);
    Engine::get().startLoop();
    frames(3);
    n.reset();
    scene.reset();
    Engine::get().reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(Engine::get().getRunningScene(), nullptr);
    EXPECT_FALSE(Engine::get().isFading());
    EXPECT_TRUE(Engine::get().isInputEnabled());
    EXPECT_TRUE(Engine::get().isLoopRunning());
    EXPECT_EQ(Engine::get().getTime(), 0);
    EXPECT_TRUE(Engine::get().trace().events().empty());
    // A new first scene runs and ticks as on launch.
    auto s = Scene::create();
    Engine::get().runWithScene(s);
    frames(1);
    EXPECT_EQ(Engine::get().getRunningScene(), s.get());
    EXPECT_EQ(Engine::get().getFrame(), 1u);
}

TEST_F(ScenesTest, RandomIntegersAreInclusiveAndSeedable) {
    auto& e = Engine::get();
    e.seedRandom(42);
    std::vector<int> first;
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 200; ++i) {
        int v = e.randomInt(1, 6);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        sawLow |= v == 1;
        sawHigh |= v == 6;
        first.push_back(v);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    e.seedRandom(42);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(e.randomInt(1, 6), first[size_t(i)]);
    EXPECT_EQ(e.randomInt(3, 3), 3);
    EXPECT_EQ(format("Appri_%d.mp3", 4), "Appri_4.mp3");
}

TEST_F(ScenesTest, TheLastReplacementAskedInAFrameWins) {
    auto a = NamedScene::make("A");
    auto b = NamedScene::make("B");
    std::weak_ptr<Scene> aWeak = a;
    // A scene that is never run must not be kept alive by its own call-backs.
    a->runAction(act::callBack([keep = a] {}));
    Engine::get().replaceScene(a);
    Engine::get().replaceScene(b);
    a.reset();
    frames(1);
    EXPECT_EQ(Engine::get().getRunningScene(), b.get());
    EXPECT_TRUE(aWeak.expired());
    EXPECT_EQ(events("scene.replace").size(), 2u);
    EXPECT_EQ(events("scene.run").back()["scene"], "B");
}

TEST_F(ScenesTest, TraceLinesGoToTheFileWithTimeAndKindFirst) {
    std::string path = testing::TempDir() + "/tavolette_core_trace_" + std::to_string(getpid()) + ".jsonl";
    auto& trace = Engine::get().trace();
    ASSERT_TRUE(trace.open(path));
    frames(3);
    trace.event("probe", {{"a", 1}, {"b", "x"}});
    trace.close();
    FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
    std::fclose(f);
    EXPECT_STREQ(line, "{\"t\":0.05,\"ev\":\"probe\",\"a\":1,\"b\":\"x\"}\n");
    auto probe = events("probe");
    ASSERT_EQ(probe.size(), 1u);  // kept in memory as well
    EXPECT_EQ(probe[0]["b"], "x");
}

TEST_F(ScenesTest, ReplacingBackToTheOutgoingSceneCallsTheFadeOff) {
    Counter stays(*scene);
    Scene* original = scene.get();
    Engine::get().replaceScene(NamedScene::make("Brief"), 1.0f);
    frames(10);
    Engine::get().replaceScene(scene);
    frames(1);
    EXPECT_FALSE(Engine::get().isFading());
    EXPECT_EQ(Engine::get().getRunningScene(), original);
    EXPECT_TRUE(original->isRunning());
    frames(60);
    EXPECT_EQ(stays.scheduled, 71);
}

// The settings buttons switch input off for a moment: a finger lifted then is not lost, its listeners hear of it
// (as a cancel) once input is back, so nothing they carry waits for a lift that never comes. Moves and new
// fingers in that moment stay dropped.
TEST_F(ScenesTest, AFingerLiftedWhileInputIsOffIsCancelledWhenInputComesBack) {
    std::vector<std::string> log;
    claimAll(*scene, log, "s");
    Engine::get().queueInput({InputEvent::TouchDown, 0, {1, 1}});
    frames(1);
    EXPECT_TRUE(Engine::get().isTouchDown(0));
    Engine::get().setInputEnabled(false);
    Engine::get().queueInput({InputEvent::TouchMove, 0, {5, 5}});
    Engine::get().queueInput({InputEvent::TouchUp, 0, {5, 5}});
    Engine::get().queueInput({InputEvent::TouchDown, 1, {5, 5}});
    frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"s.began"}));
    EXPECT_FALSE(Engine::get().isTouchDown(0));
    Engine::get().setInputEnabled(true);
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"s.began", "s.cancelled"}));
    frames(2);
    EXPECT_EQ(log.size(), 2u);  // once
    // A finger still down through the pause goes on as before.
    Engine::get().queueInput({InputEvent::TouchDown, 2, {1, 1}});
    frames(1);
    Engine::get().setInputEnabled(false);
    frames(1);
    Engine::get().setInputEnabled(true);
    Engine::get().queueInput({InputEvent::TouchUp, 2, {1, 1}});
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"s.began", "s.cancelled", "s.began", "s.ended"}));
}

// Once a scene is being replaced, nothing it still runs starts a sound: neither the rest of the code that asked
// for the replacement, nor its actions during the fade. The incoming scene's sounds play from its init on.
TEST_F(ScenesTest, AFadingSceneStartsNoSound) {
    auto& audio = Engine::get().audio();
    auto files = [] {
        std::vector<std::string> out;
        for (auto& e : Engine::get().trace().eventsOf("sfx.play")) out.push_back(e["file"]);
        return out;
    };
    auto in = NamedScene::make("In");
    scene->runAction(act::repeatForever(act::sequence(
        {act::delay(0.1f), act::callBack([&audio] { audio.playEffect("old.mp3"); })})));
    in->runAction(act::sequence({act::delay(0.1f), act::callBack([&audio] { audio.playEffect("new.mp3"); })}));
    frames(7);
    EXPECT_EQ(files(), (std::vector<std::string>{"old.mp3"}));
    scene->runAction(act::callBack([&audio, in] {
        audio.playEffect("tap.mp3");          // before asking: still the running scene's
        audio.playEffect("next.mp3");         // the next scene's init would play here
        Engine::get().replaceScene(in, 1.0f);
        audio.playEffect("late.mp3");         // after asking: already leaving
    }));
    frames(1);
    EXPECT_EQ(files(), (std::vector<std::string>{"old.mp3", "tap.mp3", "next.mp3"}));
    EXPECT_FALSE(audio.isQuiet());  // outside the scenes' code, sounds play
    frames(40);
    EXPECT_TRUE(Engine::get().isFading());
    EXPECT_EQ(files(), (std::vector<std::string>{"old.mp3", "tap.mp3", "next.mp3", "new.mp3"}));
    frames(30);
    EXPECT_FALSE(Engine::get().isFading());
    EXPECT_EQ(files().size(), 4u);
}
