// Step prompts: every step of every dish that waits for the child has said its line and shows a hand before the
// child does it, and a step left alone is prompted again every 8 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Engine.h"
#include "Harness.h"
#include "Playthrough.h"
#include "stages/common/StageScene.h"

using tavolette::test::Game;
using tavolette::test::GameOptions;

namespace {

StageScene* runningStage() { return dynamic_cast<StageScene*>(eng::Engine::get().getRunningScene()); }

// A hand that can be seen: shown, not see-through, and on the screen.
bool handShows(const Game& g) {
    const eng::Size screen = eng::Engine::get().getVisibleSize();
    for (const char* name : {"hintHand", "tapHand"}) {
        const eng::Node* hand = g.node(name);
        if (!hand || !hand->isVisible() || hand->getOpacity() == 0) continue;
        const eng::Rect box = hand->getWorldBoundingBox();
        if (box.maxX() > 0 && box.maxY() > 0 && box.minX() < screen.width && box.minY() < screen.height) return true;
    }
    return false;
}

// The spoken lines of the pack's voice list, but for praise and the end-of-dish words, which name no step.
std::set<std::string> stepLines() {
    std::ifstream in(std::string(TAVOLETTE_SOURCE_DIR) + "/assets/voices.tsv");
    std::set<std::string> lines;
    std::string row;
    while (std::getline(in, row)) {
        if (row.empty() || row[0] == '#') continue;
        const std::string file = row.substr(0, row.find('\t'));
        if (file.rfind("Appri_", 0) == 0 || file == "well_done.mp3" || file == "delicious.mp3" || file == "yummy.mp3")
            continue;
        lines.insert(file);
    }
    return lines;
}

struct Action {
    int line;
    std::string text;
    std::string scene;
    std::string prompt;
    bool said = false;
    bool hand = false;
};

// Plays a dish's script in-process and, before each thing the child does in a stage scene that the game answers
// (a sound within a few frames, as every pick-up, press and bite has), notes what the prompt said and showed.
std::vector<Action> playWithPrompts(const std::string& dish) {
    Game g(GameOptions{.seed = 7});
    const std::set<std::string> voices = stepLines();
    std::istringstream script(tavolette::test::readScript(dish));
    std::vector<Action> seen;
    std::string row;
    int lineNo = 0;
    while (std::getline(script, row)) {
        ++lineNo;
        if (const auto hash = row.find('#'); hash != std::string::npos) row.erase(hash);
        std::istringstream words(row);
        std::string cmd;
        if (!(words >> cmd)) continue;
        if (cmd == "wait") {
            double s;
            words >> s;
            g.run(s);
            continue;
        }
        const bool childActs = cmd == "tap" || cmd == "tapnode" || cmd == "drag" || cmd == "dragnode" || cmd == "down";
        Action a{lineNo, row, g.scene()};
        StageScene* stage = runningStage();
        if (childActs && stage) {
            a.prompt = stage->promptLine();
            const std::string heard = stage->promptHeard();
            // The line was said in this scene before now.
            const auto& all = g.allEvents();
            for (auto it = all.rbegin(); it != all.rend(); ++it) {
                if ((*it)["ev"] == "scene.replace" && (*it)["scene"] == a.scene) break;
                if ((*it)["ev"] == "sfx.play" && (*it)["file"] == heard && voices.count(heard)) {
                    a.said = true;
                    break;
                }
            }
            a.hand = handShows(g);
        }
        const size_t before = g.allEvents().size();
        if (cmd == "tap") {
            float x, y;
            words >> x >> y;
            g.tap(x, y);
        } else if (cmd == "down" || cmd == "move" || cmd == "up") {
            std::vector<float> v;
            for (float f; words >> f;) v.push_back(f);
            const int id = v.size() == 3 ? int(v[0]) : 0;
            const float x = v[v.size() - 2], y = v[v.size() - 1];
            if (cmd == "down") g.down(x, y, id);
            else if (cmd == "move") g.move(x, y, id);
            else g.up(x, y, id);
        } else if (cmd == "drag") {
            float x1, y1, x2, y2;
            double s = 0.5;
            words >> x1 >> y1 >> x2 >> y2;
            words >> s;
            g.drag(x1, y1, x2, y2, s);
        } else if (cmd == "tapnode") {
            std::string name;
            words >> name;
            g.tapNode(name);
        } else if (cmd == "dragnode") {
            std::string name, target;
            double s = 0.5;
            words >> name >> target;
            words >> s;
            g.dragNode(name, target, s);
        } else if (cmd == "key") {
            g.back();
        }
        if (!childActs || !stage) continue;
        if (cmd == "down") g.run(0.15);
        bool answered = false;
        const auto& all = g.allEvents();
        const double start = before < all.size() ? all[before]["t"].get<double>() : g.time();
        for (size_t i = before; i < all.size(); ++i)
            if (all[i]["ev"] == "sfx.play" && all[i]["t"].get<double>() <= start + 0.15) answered = true;
        if (answered) seen.push_back(a);
    }
    return seen;
}

class EveryStepPrompted : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryStepPrompted, LineAndHandBeforeEachAnsweredAction) {
    const std::vector<Action> actions = playWithPrompts(GetParam());
    std::set<std::string> scenes;
    if (std::getenv("PROMPT_DEBUG"))
        for (const Action& a : actions)
            std::printf("%-12s %4d %-40s %-28s said=%d hand=%d\n", a.scene.c_str(), a.line, a.text.c_str(),
                        a.prompt.c_str(), a.said, a.hand);
    for (const Action& a : actions) {
        scenes.insert(a.scene);
        SCOPED_TRACE("script line " + std::to_string(a.line) + " (" + a.text + ") in " + a.scene);
        // The drinking stage's hand shows where to hold the glass; its words come with drinking by taps.
        if (a.scene != "Juice_S4") {
            EXPECT_FALSE(a.prompt.empty()) << "no step was waiting";
            EXPECT_TRUE(a.said) << "\"" << a.prompt << "\" was not said";
        }
        EXPECT_TRUE(a.hand) << "no hand shows the step";
    }
    // Each of the dish's stages was played.
    EXPECT_GE(scenes.size(), std::string(GetParam()) == "baconham" ? 3u : 4u);
}

INSTANTIATE_TEST_SUITE_P(Dishes, EveryStepPrompted,
                         ::testing::Values("juice", "eggtoast", "pancake", "omelette", "baconham"),
                         [](const auto& info) { return std::string(info.param); });

std::vector<double> saidAt(const Game& g, const std::string& file) {
    std::vector<double> t;
    for (const auto& e : g.events("sfx.play"))
        if (e["file"] == file) t.push_back(e["t"].get<double>());
    return t;
}

// Where the tap hand's fingertip points (64 px left of and 84 px above its centre).
eng::Vec2 fingertip(const Game& g) {
    const eng::Node* hand = g.node("tapHand");
    return {hand->getPositionX() - 64, hand->getPositionY() + 84};
}

// The fruit button at a point, or "".
std::string fruitUnder(const Game& g, eng::Vec2 at) {
    for (int n = 1; n <= 6; ++n) {
        const std::string name = "fruitButtons[" + std::to_string(n) + "]";
        if (g.node(name)->getWorldBoundingBox().containsPoint(at)) return name;
    }
    return "";
}

// Left alone, the fruit list asks again every 8 s; a touch starts the wait over.
TEST(IdlePrompt, ComesBackEvery8sAndAfterATouchWaitsAgain) {
    Game g(GameOptions{.start = "Juice_S1"});
    g.run(2.2);
    ASSERT_EQ(saidAt(g, "z_PickFruit.mp3").size(), 1u);
    g.run(7.7);
    EXPECT_EQ(saidAt(g, "z_PickFruit.mp3").size(), 1u) << "prompted again before 8 s";
    g.run(0.5);
    auto said = saidAt(g, "z_PickFruit.mp3");
    ASSERT_EQ(said.size(), 2u);
    EXPECT_NEAR(said[1] - said[0], 8.0, 0.1);
    // The tap hand is back, its fingertip on a fruit.
    const eng::Node* hand = g.node("tapHand");
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(hand->isVisible());
    EXPECT_FALSE(fruitUnder(g, fingertip(g)).empty());
    // A touch beside the list, 4 s later: the next prompt comes 8 s after it, not 8 s after the last one.
    g.run(4);
    g.tap(700, 150);
    g.run(7.5);
    EXPECT_EQ(saidAt(g, "z_PickFruit.mp3").size(), 2u);
    g.run(1);
    EXPECT_EQ(saidAt(g, "z_PickFruit.mp3").size(), 3u);
}

// A finger lifted while input is off (the settings panel's lock-out) is never heard of again: the prompts go on.
TEST(IdlePrompt, ALiftThatIsLostDoesNotSilenceThem) {
    Game g(GameOptions{.start = "Juice_S1"});
    g.run(2.2);
    g.down(100, 100);
    g.frames(2);
    eng::Engine::get().setInputEnabled(false);
    g.up(100, 100);
    g.frames(2);
    eng::Engine::get().setInputEnabled(true);
    g.run(8.2);
    EXPECT_EQ(saidAt(g, "z_PickFruit.mp3").size(), 2u);
}

// Not while the child holds the knife, nor while the cut it started runs, nor over the praise voice.
TEST(IdlePrompt, QuietWhileCarryingOrCuttingAndNeverOverAVoice) {
    Game g(GameOptions{.start = "Juice_S1"});
    g.run(2.1);
    // The fruit the hand points at.
    const eng::Vec2 tip = fingertip(g);
    ASSERT_FALSE(fruitUnder(g, tip).empty());
    g.tap(tip.x, tip.y);
    g.run(3.5);  // the knife has come
    ASSERT_EQ(saidAt(g, "z_CutFruit.mp3").size(), 1u);
    // Held without reaching the fruit for 12 s: nothing.
    const eng::Vec2 knife = g.centre("knife");
    g.down(knife.x, knife.y);
    g.run(12);
    EXPECT_EQ(saidAt(g, "z_CutFruit.mp3").size(), 1u);
    g.up(knife.x, knife.y);
    g.run(8.6);  // home in 0.5 s, then 8 s of quiet
    EXPECT_EQ(saidAt(g, "z_CutFruit.mp3").size(), 2u);

    // A line said again when idle never starts within 2.5 s of another voice the stage started.
    double lastVoice = -1e9;
    int repeats = 0;
    for (const auto& e : g.events("sfx.play")) {
        const std::string f = e["file"];
        const double t = e["t"].get<double>();
        if (f == "z_CutFruit.mp3" && ++repeats > 1) EXPECT_GE(t - lastVoice, 2.49) << "at " << t;
        if (f.rfind("Appri_", 0) == 0 || f.rfind("z_", 0) == 0) lastVoice = t;
    }
}

// A stove stage: the switch's line and hand once the pan has landed, and again after 8 s.
TEST(IdlePrompt, StoveSwitchAsksAgain) {
    Game g(GameOptions{.start = "Omlet_S2"});
    g.run(3.0);
    ASSERT_EQ(saidAt(g, "z_StoveOn.mp3").size(), 1u);
    EXPECT_TRUE(g.node("tapHand")->isVisible());
    g.run(8.5);
    EXPECT_EQ(saidAt(g, "z_StoveOn.mp3").size(), 2u);
    // Switched on: the switch is busy and the oil's own line takes over.
    const eng::Vec2 knob = g.centre("stoveKnob");
    g.tap(knob.x, knob.y);
    g.run(20);
    EXPECT_EQ(saidAt(g, "z_StoveOn.mp3").size(), 2u);
    EXPECT_GE(saidAt(g, "Add oil to pan.mp3").size(), 2u) << "the oil's own line comes back when idle";
}

}  // namespace

// Once an item is chosen, the hand goes on to the next category still to dress, not back to the items.
TEST(DecorationPrompt, AChoiceSendsTheHandToTheNextCategory) {
    Game g(GameOptions{.start = "Omlet_S3"});
    g.run(1.7);
    g.tapNode("categoryButtons[1]");
    g.run(4.2);
    g.tapNode("itemButtons[1][6]");
    g.run(0.5);
    const eng::Node* hand = g.node("tapHand");
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(hand->isVisible());
    EXPECT_TRUE(g.node("categoryButtons[2]")->getWorldBoundingBox().containsPoint(fingertip(g)))
        << "the fingertip is at " << fingertip(g).x << ", " << fingertip(g).y;
}
