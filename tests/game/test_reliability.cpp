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

#include "Engine.h"
#include "Harness.h"
#include "Widgets.h"
#include "app/AppDelegate.h"
#include "app/Globals.h"
#include "app/SceneRegistry.h"

using tavolette::test::Game;
using tavolette::test::GameOptions;

namespace {

const std::set<std::string> kScenes = {"Loading",  "MainScreen", "LevelScreen", "Juice_S1",
                                       "Juice_S2", "Juice_S3",   "Juice_S4"};

bool onScreen(eng::Vec2 p) { return p.x >= 0 && p.x <= 768 && p.y >= 0 && p.y <= 1024; }

// Every named node of the running scene whose box centre lies on the screen.
void collectTargets(const eng::Node& n, std::vector<std::string>& out) {
    for (auto& c : n.getChildren()) {
        if (!c->getName().empty() && onScreen(c->getWorldBoundingBox().center())) out.push_back(c->getName());
        collectTargets(*c, out);
    }
}

void playOn(Game& g);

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
                    if (g.node(name)) g.tapNode(name);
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

bool readyMarker(Game& g, const std::string& name, int marker = 255) {
    auto* n = g.node(name);
    return n && n->getOpacity() == marker;
}

bool nextIsIn(Game& g) {
    auto* n = g.node("nextButton");
    return n && std::abs(n->getPositionX() - 705) < 1 && std::abs(n->getPositionY() - 860) < 1;
}

// Busy (254), raised as carried things are, on the screen and not moving: an object a finger took up and
// never put down.
bool stillInTheAir(Game& g, const std::string& name) {
    auto* n = g.node(name);
    return n && n->getOpacity() == 254 && n->getLocalZOrder() >= 100 && n->getNumberOfRunningActions() == 0 &&
           onScreen(n->getWorldBoundingBox().center());
}

void tapInList(Game& g, const std::string& listName, const std::string& buttonName) {
    auto* list = dynamic_cast<eng::ScrollView*>(g.node(listName));
    auto* button = g.node(buttonName);
    if (!list || !button) return;
    float window = list->getContentSize().width, inner = list->getInnerContainerSize().width;
    float x = std::clamp(window / 2 - button->getPositionX(), window - inner, 0.0f);
    list->setInnerContainerPosition({x, list->getInnerContainerPosition().y});
    g.tapNode(buttonName);
}

// One calm move of whatever the screen waits for; otherwise a short wait.
void playOn(Game& g) {
    const std::string scene = g.scene();
    if (nextIsIn(g) && readyMarker(g, "nextButton")) return g.tapNode("nextButton");
    if (scene == "MainScreen") {
        g.tapNode("playButton");
    } else if (scene == "LevelScreen") {
        tapInList(g, "dishList", "dishButtons[1]");
    } else if (scene == "Juice_S1") {
        auto* knife = g.node("knife");
        if (knife && std::abs(knife->getPositionX() - 3670) < 1) tapInList(g, "fruitList", "fruitButtons[4]");
        // A knife left hanging where a lost lift dropped it is taken up by a new finger, like a ready one.
        else if (readyMarker(g, "knife") || stillInTheAir(g, "knife"))
            return g.dragNode("knife", "wholeFruit[" + std::to_string(FRUITENO) + "]", 0.3);
    } else if (scene == "Juice_S2") {
        if (readyMarker(g, "mixerButton") || readyMarker(g, "mixerButton", 253)) return g.tapNode("mixerButton");
        for (auto [what, where] : {std::pair{"bowl", "jug"}, {"waterJug", "jug"}, {"jug", "mixerDropZone"}})
            if (readyMarker(g, what) || stillInTheAir(g, what)) return g.dragNode(what, where, 0.3);
    } else if (scene == "Juice_S3") {
        auto* shade = g.node("photoShade");
        if (shade && shade->isVisible()) return g.tapNode("photoNextButton");
        if (readyMarker(g, "jug") || stillInTheAir(g, "jug")) return g.dragNode("jug", "glass", 0.1);
        for (int c = 1; c <= 2; ++c) {
            std::string item = "itemButtons[" + std::to_string(c) + "][2]";
            g.tapNode("categoryButtons[" + std::to_string(c) + "]");
            g.run(4.1);
            tapInList(g, "itemLists[" + std::to_string(c) + "]", item);
        }
    } else if (scene == "Juice_S4") {
        eng::Vec2 glass = g.centre("glassBack");
        g.down(glass.x, glass.y);
        g.run(1.0);
        g.up(glass.x, glass.y);
    }
    g.run(0.5);
}

// Where a calm player goes from each screen.
std::string nextScene(const std::string& scene) {
    if (scene == "Loading") {
        if (LEVELNO == 0) return "MainScreen";
        if (LEVELNO == 10) return "LevelScreen";
        if (LEVELNO == 1) return "Juice_S1";
        return "";  // a dish whose stages are not in the game yet: the bar stays full
    }
    if (scene == "MainScreen") return "LevelScreen";
    if (scene == "LevelScreen") return "Loading";
    if (scene == "Juice_S1") return "Juice_S2";
    if (scene == "Juice_S2") return "Juice_S3";
    if (scene == "Juice_S3") return "Juice_S4";
    return "LevelScreen";
}

struct Run {
    const char* scene;
    unsigned seed;
};

class ChildAtPlay : public ::testing::TestWithParam<Run> {};

TEST_P(ChildAtPlay, LeavesAWorkingGameThatCanBePlayedOn) {
    const auto [start, seed] = GetParam();
    Game g({.start = start, .sets = {{"FRUITENO", std::to_string(1 + seed % 6)}}, .seed = seed});
    auto& engine = eng::Engine::get();
    Child child{g, std::mt19937(seed), AppDelegate(start), {}};
    // Whenever the child finds a way off the screen under test, the new screen must be one of the game's;
    // then the screen under test is put back, so most of the time is spent on it.
    while (g.time() < 60 && !engine.hasEnded()) {
        child.act();
        if (!engine.isLoopRunning() || engine.isFading() || g.scene() == start) continue;
        ASSERT_TRUE(kScenes.count(g.scene())) << "reached " << g.scene();
        engine.replaceScene(tavolette::makeScene(start));
        g.frames(1);
    }
    engine.startLoop();  // in case the last burst left it stopped

    ASSERT_FALSE(engine.hasEnded());
    const std::string scene = g.scene();
    ASSERT_TRUE(kScenes.count(scene)) << "in " << scene;

    // The fingers the child left down come up at last; within a second the input is on again and frames run.
    for (int id : std::set<int>(child.fingersDown)) g.up(0, 0, id);
    const uint64_t frame = engine.getFrame();
    for (int i = 0; i < 60 && !engine.isInputEnabled(); ++i) g.frames(1);
    EXPECT_TRUE(engine.isInputEnabled()) << "in " << scene;
    g.frames(1);
    EXPECT_GT(engine.getFrame(), frame);

    // A calm player then gets on from wherever the child left the game (a fade may still be under way).
    g.run(1.2);
    const std::string from = g.scene(), to = nextScene(from);
    if (to.empty()) return;
    const double limit = g.time() + 120;
    while (g.scene() == from && g.time() < limit) playOn(g);
    g.run(1.2);
    EXPECT_EQ(g.scene(), to) << "from " << from << " at " << g.time() << " s";
}

std::vector<Run> runs() {
    std::vector<Run> out;
    for (const char* s : {"Loading", "MainScreen", "LevelScreen", "Juice_S1", "Juice_S2", "Juice_S3", "Juice_S4"})
        for (unsigned seed : {3u, 11u, 29u, 47u}) out.push_back({s, seed});
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ChildAtPlay, ::testing::ValuesIn(runs()),
                         [](const ::testing::TestParamInfo<Run>& info) {
                             return std::string(info.param.scene) + "_seed" + std::to_string(info.param.seed);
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
