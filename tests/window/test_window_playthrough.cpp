// Every dish's playthrough in the game's window, as a player has it: SDL's dummy video driver with its software
// renderer, so the window's own drawing path runs (pictures let go once uploaded, decoded ahead on a worker, let
// go again after each scene change), under the sanitizers the suite is built with. The same script played
// headless is the reference: the window writes the same trace, and its screenshots of the decorated dish, the
// dish before the first bite and the dish eaten show what the headless ones show. The bites themselves (a
// render target drawn by the window's renderer) must show where the child bit.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Picture.h"
#include "Playthrough.h"

using tavolette::test::compareCells;
using tavolette::test::Picture;
using tavolette::test::Playthrough;

namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

bool startsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

struct Shots {
    std::string script;  // with "screenshot @DIR@/<moment>.png" lines
    eng::Vec2 bite;      // the first touch of the eating or drinking stage
};

// Screenshots at three moments: the decorated dish just before its Next, the eating (or drinking) stage before the
// first bite, and the dish eaten just before the last Next.
Shots withShots(const std::string& dish) {
    std::vector<std::string> l = lines(tavolette::test::readScript(dish));
    int decorated = -1, eaten = -1, endStage = -1, ready = -1, touch = -1;
    for (int i = 0; i < int(l.size()); ++i) {
        if (l[i] == "tapnode nextButton") {
            decorated = eaten;
            eaten = i;
        }
        if (endStage < 0 && (startsWith(l[i], "# Eating") || startsWith(l[i], "# Drinking"))) endStage = i;
        if (endStage >= 0 && ready < 0 && startsWith(l[i], "wait ")) ready = i + 1;
        if (endStage >= 0 && touch < 0 && (startsWith(l[i], "tap ") || startsWith(l[i], "down "))) touch = i;
    }
    Shots s;
    EXPECT_TRUE(decorated > 0 && endStage > decorated && ready > endStage && touch >= ready && eaten > touch)
        << dish << ".script: the eating stage or the Next buttons were not found";
    if (touch < 0) return s;
    std::istringstream words(l[touch]);
    std::string op;
    words >> op >> s.bite.x >> s.bite.y;
    l.insert(l.begin() + eaten, "screenshot @DIR@/eaten.png");
    l.insert(l.begin() + ready, "screenshot @DIR@/ready.png");
    l.insert(l.begin() + decorated, "screenshot @DIR@/decorated.png");
    for (const auto& line : l) s.script += line + "\n";
    return s;
}

std::string inDir(std::string script, const std::string& dir) {
    for (size_t at; (at = script.find("@DIR@")) != std::string::npos;) script.replace(at, 5, dir);
    return script;
}

class WindowPlaythrough : public ::testing::TestWithParam<std::string> {};

TEST_P(WindowPlaythrough, DrawsWhatTheHeadlessGameDraws) {
    const std::string dish = GetParam();
    const Shots shots = withShots(dish);
    ASSERT_FALSE(shots.script.empty());
    const std::string windowDir = ::testing::TempDir() + "/window_" + dish;
    const std::string headlessDir = ::testing::TempDir() + "/headless_" + dish;
    const Playthrough window = tavolette::test::playScriptInWindow("window_" + dish, inDir(shots.script, windowDir));
    const Playthrough headless = tavolette::test::playScript("headless_" + dish, inDir(shots.script, headlessDir));
    ASSERT_FALSE(headless.events.empty());
    ASSERT_FALSE(window.events.empty());
    EXPECT_EQ(window.finalDump["scene"], "LevelScreen");

    // The same game, frame for frame.
    const size_t n = std::min(window.events.size(), headless.events.size());
    for (size_t i = 0; i < n; ++i)
        if (window.events[i] != headless.events[i]) {
            ADD_FAILURE() << "the window's trace parts at event " << i << ": " << window.events[i].dump() << " where "
                          << headless.events[i].dump() << " was played headless";
            break;
        }
    EXPECT_EQ(window.events.size(), headless.events.size());

    // The same pictures: cells of 32 design units whose mean colours agree (the window's picture is smaller
    // and sampled differently, so edges blur a little).
    for (const char* moment : {"decorated", "ready", "eaten"}) {
        const Picture w = Picture::load(windowDir + "/" + moment + ".png");
        const Picture h = Picture::load(headlessDir + "/" + moment + ".png");
        ASSERT_TRUE(w.ok() && h.ok()) << moment;
        const auto d = compareCells(w, h, 24);
        EXPECT_EQ(d.over, 0) << dish << ", " << moment << ": the window's picture differs by up to " << d.worst
                             << " in the cell at (" << d.where.minX() << ", " << d.where.minY() << ")";
    }

    // Where the child bit (or drank), the dish has changed in both pictures.
    const eng::Rect around(shots.bite.x - 48, shots.bite.y - 48, 96, 96);
    for (const std::string& dir : {windowDir, headlessDir}) {
        const Picture before = Picture::load(dir + "/ready.png"), after = Picture::load(dir + "/eaten.png");
        ASSERT_TRUE(before.ok() && after.ok());
        const auto d = compareCells(before, after, 40, 16, around);
        EXPECT_GE(d.over, 8) << dir << ": the dish looks the same eaten as before the first bite around ("
                             << shots.bite.x << ", " << shots.bite.y << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDish, WindowPlaythrough,
                         ::testing::Values("juice", "eggtoast", "pancake", "omelette", "baconham"),
                         [](const auto& info) { return info.param; });

}  // namespace

namespace {

// A game played in the window with --record (fingers together, the app away and back, the back key) replays
// headless, from the recording alone, to the same trace.
TEST(WindowRecording, ReplaysHeadlessToTheSameTrace) {
    const std::string recording = ::testing::TempDir() + "/window_recorded.script";
    const Playthrough played = tavolette::test::playScriptInWindow("window_recorded", R"(wait 6.5
tapnode playButton
wait 5.5
drag 700 480 40 480 0.25
wait 1
background
wait 0.5
foreground
wait 1
down 1 300 300; down 2 500 300
move 1 310.5 300.25; move 2 490 300
up 1 310.5 300.25; up 2 490 300
tap 384 480
wait 2
key back
wait 2
)", "--record " + recording);
    ASSERT_FALSE(played.events.empty());
    std::ifstream in(recording);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_NE(text.str().find("--seed 7"), std::string::npos) << text.str();
    const Playthrough replayed = tavolette::test::playScript("window_replayed", text.str());
    EXPECT_EQ(replayed.events, played.events) << text.str();
    EXPECT_EQ(played.events.back()["ev"], "app.exit");
}

}  // namespace
