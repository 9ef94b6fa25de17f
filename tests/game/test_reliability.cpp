// A child let loose on every screen: bursts of taps, drags between things and nowhere, two or three fingers
// at once lifted in odd orders or never, the back key, the app sent to the background, the settings panel.
// Afterwards the game must still be on one of its screens with input and the frame loop alive, and a calm
// player must still get from that screen to the next one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "CalmPlay.h"
#include "Engine.h"
#include "Harness.h"
#include "Widgets.h"
#include "app/AppDelegate.h"
#include "app/Globals.h"
#include "app/SceneRegistry.h"

using namespace tavolette::test;

namespace {

bool isGameScene(const std::string& name) { return tavolette::sceneExists(name); }

// Every named node of the running scene whose box centre lies on the screen.
void collectTargets(const eng::Node& n, std::vector<std::string>& out) {
    for (auto& c : n.getChildren()) {
        if (!c->getName().empty() && onScreen(c->getWorldBoundingBox().center())) out.push_back(c->getName());
        collectTargets(*c, out);
    }
}

struct Child {
    Game& g;
    std::mt19937 rng;
    AppDelegate app;
    std::set<int> fingersDown;

    int pick(int n) { return int(rng() % unsigned(n)); }

    eng::Vec2 somewhere() {
        auto* s = eng::Engine::get().getRunningScene();
        std::vector<std::string> targets;
        if (s) collectTargets(*s, targets);
        if (!targets.empty() && pick(3) != 0) {
            eng::Vec2 c = g.centre(targets[size_t(pick(int(targets.size())))]);
            return {c.x + float(pick(21) - 10), c.y + float(pick(21) - 10)};
        }
        return {float(pick(769)), float(pick(1025))};
    }

    void down(eng::Vec2 p, int id) {
        g.down(p.x, p.y, id);
        fingersDown.insert(id);
    }
    void up(eng::Vec2 p, int id) {
        g.up(p.x, p.y, id);
        fingersDown.erase(id);
    }

    // One burst of mischief.
    void act() {
        switch (pick(12)) {
            case 0:
            case 1:  // a burst of taps
                for (int k = 1 + pick(5); k > 0; --k) {
                    eng::Vec2 p = somewhere();
                    g.tap(p.x, p.y);
                }
                break;
            case 2:
            case 3: {  // a drag, quick or slow, by any finger
                eng::Vec2 a = somewhere(), b = somewhere();
                int id = pick(3), n = 1 + pick(40);
                down(a, id);
                for (int i = 1; i <= n; ++i) {
                    float f = float(i) / float(n);
                    g.move(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, id);
                }
                if (pick(6) != 0) up(b, id);  // now and then the lift never comes
                break;
            }
            case 4:
            case 5: {  // two or three fingers, moves interleaved, lifted in any order or not at all
                int count = 2 + pick(2);
                std::vector<int> ids;
                for (int id = 0; id < count; ++id) {
                    down(somewhere(), id);
                    ids.push_back(id);
                }
                for (int k = pick(30); k > 0; --k) {
                    eng::Vec2 p = somewhere();
                    g.move(p.x, p.y, ids[size_t(pick(count))]);
                }
                std::shuffle(ids.begin(), ids.end(), rng);
                for (int id : ids)
                    if (pick(5) != 0) up(somewhere(), id);
                break;
            }
            case 6:  // a finger lifted or moved that is not down, or a cancelled touch
                if (pick(2)) {
                    eng::Vec2 p = somewhere();
                    g.move(p.x, p.y, 3 + pick(3));
                    g.up(p.x, p.y, 3 + pick(3));
                } else {
                    int id = pick(3);
                    eng::Engine::get().queueInput({eng::InputEvent::TouchCancel, id, somewhere()});
                    g.frames(1);
                    fingersDown.erase(id);
                }
                break;
            case 7:  // now and then the back key; on the title screen it would end the app
                if (pick(6) == 0 && g.scene() != "MainScreen") g.back();
                break;
            case 8: {  // away and back, sometimes with touches queued meanwhile
                app.onBackground();
                g.frames(pick(30));
                if (pick(2)) {
                    eng::Vec2 p = somewhere();
                    eng::Engine::get().queueInput({eng::InputEvent::TouchDown, 0, p});
                    fingersDown.insert(0);
                }
                app.onForeground();
                g.frames(1);
                break;
            }
            case 9:  // the settings panel's buttons, in a hurry
                for (int k = 1 + pick(3); k > 0; --k) {
                    // the home button (2) leaves the stage: less often than the others
                    int button = pick(8) == 0 ? 2 : std::vector<int>{1, 3, 4}[size_t(pick(3))];
                    std::string name = "panelButtons[" + std::to_string(button) + "]";
                    // where the button is, whether or not the game listens just now
                    const eng::Vec2 at = g.centre(name);
                    if (g.node(name) && onScreen(at)) g.tap(at.x, at.y);
                    g.frames(pick(20));
                }
                break;
            case 10:  // now and then the right move, so the mischief reaches the later steps too
                playOn(g);
                break;
            default:
                g.frames(pick(60));
                break;
        }
    }
};

struct Run {
    std::string scene;
    unsigned seed;
};
void PrintTo(const Run& r, std::ostream* os) { *os << r.scene << ", seed " << r.seed; }

class ChildAtPlay : public ::testing::TestWithParam<Run> {};

TEST_P(ChildAtPlay, LeavesAWorkingGameThatCanBePlayedOn) {
    const auto [start, seed] = GetParam();
    const CalmPlay& play = calmPlays().at(start);
    GameOptions options{.start = start, .sets = {{"FRUITENO", std::to_string(1 + seed % 6)}}, .seed = seed};
    options.sets.insert(options.sets.end(), play.sets.begin(), play.sets.end());
    Game g(options);
    auto& engine = eng::Engine::get();
    Child child{g, std::mt19937(seed), AppDelegate(start), {}};
    // Whenever the child finds a way off the screen under test, the new screen must be one of the game's;
    // then the screen under test is put back, so most of the time is spent on it.
    while (g.time() < 60 && !engine.hasEnded()) {
        child.act();
        if (!engine.isLoopRunning() || engine.isFading() || g.scene() == start) continue;
        ASSERT_TRUE(isGameScene(g.scene())) << "reached " << g.scene();
        engine.replaceScene(tavolette::makeScene(start));
        g.frames(1);
    }
    engine.startLoop();  // in case the last burst left it stopped
    // Whatever the child pressed, nothing left the game: every way out waits behind the grown-ups' gate.
    EXPECT_TRUE(g.events("url.open").empty()) << g.events("gate.open").size() << " gates";
    EXPECT_TRUE(g.events("share.open").empty());

    ASSERT_FALSE(engine.hasEnded());
    const std::string scene = g.scene();
    ASSERT_TRUE(isGameScene(scene)) << "in " << scene;

    // The fingers the child left down come up at last; within a second the input is on again and frames run.
    for (int id : std::set<int>(child.fingersDown)) g.up(0, 0, id);
    const uint64_t frame = engine.getFrame();
    for (int i = 0; i < 60 && !engine.isInputEnabled(); ++i) g.frames(1);
    EXPECT_TRUE(engine.isInputEnabled()) << "in " << scene;
    g.frames(1);
    EXPECT_GT(engine.getFrame(), frame);

    // A calm player then gets on from wherever the child left the game (a fade may still be under way).
    g.run(1.2);
    const std::string from = g.scene();
    const auto it = calmPlays().find(from);
    const std::string to = it == calmPlays().end() ? "LevelScreen" : it->second.next();
    if (to.empty()) return;
    // Long enough for the longest stage's timed steps (the bacon and ham's frying takes a calm player ~142 s).
    const double limit = g.time() + 180;
    while (g.scene() == from && g.time() < limit) playOn(g);
    g.run(1.2);
    EXPECT_EQ(g.scene(), to) << "from " << from << " at " << g.time() << " s";
}

std::vector<Run> runs() {
    std::vector<Run> out;
    for (const auto& [scene, play] : calmPlays())
        for (unsigned seed : {3u, 11u, 29u, 47u}) out.push_back({scene, seed});
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ChildAtPlay, ::testing::ValuesIn(runs()),
                         [](const ::testing::TestParamInfo<Run>& info) {
                             return info.param.scene + "_seed" + std::to_string(info.param.seed);
                         });

// A lift that comes while the settings panel has switched input off is dropped: the fruit button that finger
// pressed must not stay held for ever, or no fruit can be chosen.
TEST(LostLift, DuringTheSettingsLockLeavesNoButtonHeld) {
    Game g({.start = "Juice_S1"});
    g.run(2.2);  // the list's opening swing is over
    const eng::Vec2 fruit = g.centre("fruitButtons[4]");
    g.down(fruit.x, fruit.y, 1);
    g.tapNode("panelButtons[1]");  // the gear: input is off for a moment
    ASSERT_FALSE(eng::Engine::get().isInputEnabled());
    g.up(fruit.x, fruit.y, 1);     // dropped
    g.run(1.0);
    ASSERT_TRUE(eng::Engine::get().isInputEnabled());
    g.tap(fruit.x, fruit.y);
    g.run(0.2);
    EXPECT_EQ(FRUITENO, 4);
}

}  // namespace
