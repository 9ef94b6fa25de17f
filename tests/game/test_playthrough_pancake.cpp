// The pancakes played by the real binary from launch back to the dish list: batter, frying, decorating and
// eating, with every picture and sound found, the ads where they belong, and fast enough headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Harness.h"
#include "Playthrough.h"

using tavolette::test::field;
using tavolette::test::playScript;
using tavolette::test::readScript;

namespace {

TEST(PancakePlaythrough, FromLaunchBackToTheDishList) {
    tavolette::test::Playthrough run = playScript("pancake", readScript("pancake"));
    std::vector<nlohmann::json>& events = run.events;
    ASSERT_FALSE(events.empty());
    const double wall = run.wallSeconds;

    EXPECT_EQ(field(events, "asset.missing", "file"), std::vector<std::string>{});
    // One voice at a time, and no praise cut off.
    EXPECT_EQ(tavolette::test::voiceFaults(events), std::vector<std::string>{});
    EXPECT_EQ(field(events, "scene.missing", "scene"), std::vector<std::string>{});
    const std::vector<std::string> scenes = {"Loading",    "MainScreen", "LevelScreen", "Loading",   "Pancake_S1",
                                             "Pancake_S2", "Pancake_S3", "Pancake_S4",  "LevelScreen"};
    EXPECT_EQ(field(events, "scene.run", "scene"), scenes);
    // The batter is finished before Next leaves it: the stage's own fanfare plays while it runs.
    bool batterFinished = false;
    std::string running;
    for (auto& e : events) {
        if (e["ev"] == "scene.run") running = e["scene"].get<std::string>();
        if (running == "Pancake_S1" && e["ev"] == "sfx.play" && e["file"] == "LevelComplete.mp3") batterFinished = true;
    }
    EXPECT_TRUE(batterFinished) << "Pancake_S1 was left without playing LevelComplete.mp3";
    // The banner at start-up and on the title screen; the interstitial on choosing the dish, after the batter and
    // after decorating (none after the frying); the rewarded video on the way back.
    const std::vector<std::string> ads = {"home", "home", "gameover", "gameover", "gameover", "rewarded"};
    EXPECT_EQ(field(events, "ad.show", "placement"), ads);
    tavolette::test::expectRecacheAfterEveryShow(events);
    ASSERT_FALSE(run.finalDump.is_null());
    nlohmann::json& dump = run.finalDump;
    EXPECT_EQ(dump["scene"], "LevelScreen");
    EXPECT_EQ(dump["globals"]["LEVELNO"], 3);
    EXPECT_EQ(dump["globals"]["PPLATE"], 6);
    EXPECT_EQ(dump["globals"]["PSYRUP"], 6);
    EXPECT_EQ(dump["globals"]["PFRUITE"], 8);

    // Headless, the whole dish takes a few seconds at most: well over 100 game seconds each wall second.
    const double gameSeconds = dump["t"].get<double>();
    EXPECT_GT(gameSeconds, 200);
    EXPECT_GT(gameSeconds / wall, 100) << gameSeconds << " game s in " << wall << " s";
}

}  // namespace
