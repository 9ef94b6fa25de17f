// The juice dish played by the real binary from launch back to the dish list, once for every fruit.
#include <gtest/gtest.h>

#include <regex>

#include <nlohmann/json.hpp>

#include "Harness.h"
#include "Playthrough.h"

using tavolette::test::field;
using tavolette::test::playScript;
using tavolette::test::readScript;

namespace {

// Fruits 1 and 2 lie beyond the list's right edge: scroll the list first.
std::string fruitChoice(int fruit) {
    std::string s;
    if (fruit <= 2) s += "drag 580 698 170 698 0.4\nwait 1.5\n";
    return s + "tapnode fruitButtons[" + std::to_string(fruit) + "]\n";
}

tavolette::test::Playthrough play(int fruit) {
    std::string script = readScript("juice");
    const std::string choice = "tapnode fruitButtons[6]\n";
    auto at = script.find(choice);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) script.replace(at, choice.size(), fruitChoice(fruit));
    return playScript("juice" + std::to_string(fruit), script);
}

class JuicePlaythrough : public ::testing::TestWithParam<int> {};

TEST_P(JuicePlaythrough, FromLaunchBackToTheDishList) {
    const int fruit = GetParam();
    tavolette::test::Playthrough run = play(fruit);
    ASSERT_FALSE(run.events.empty());

    EXPECT_EQ(field(run.events, "asset.missing", "file"), std::vector<std::string>{});
    // One voice at a time, and no praise cut off.
    EXPECT_EQ(tavolette::test::voiceFaults(run.events), std::vector<std::string>{});
    std::vector<std::string> scenes = {"Loading",  "MainScreen", "LevelScreen", "Loading",    "Juice_S1",
                                       "Juice_S2", "Juice_S3",   "Juice_S4",    "LevelScreen"};
    EXPECT_EQ(field(run.events, "scene.run", "scene"), scenes);
    // The banner at start-up and on the title screen; the interstitial on choosing the dish, after cutting and
    // after decorating; the rewarded video when the finished dish goes back to the list.
    std::vector<std::string> ads = {"home", "home", "gameover", "gameover", "gameover", "rewarded"};
    EXPECT_EQ(field(run.events, "ad.show", "placement"), ads);
    tavolette::test::expectRecacheAfterEveryShow(run.events);
    EXPECT_EQ(run.finalDump["scene"], "LevelScreen");
    EXPECT_EQ(run.finalDump["globals"]["FRUITENO"], fruit);
    EXPECT_EQ(run.finalDump["globals"]["JSTICKER"], 6);
    EXPECT_EQ(run.finalDump["globals"]["JSTRAW"], 8);
}

INSTANTIATE_TEST_SUITE_P(EveryFruit, JuicePlaythrough, ::testing::Values(1, 2, 3, 4, 5, 6),
                         [](const auto& info) { return "fruit" + std::to_string(info.param); });

}  // namespace
