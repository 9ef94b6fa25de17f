// The pancakes played by the real binary from launch back to the dish list: batter, frying, decorating and
// eating, with every picture and sound found, the ads where they belong, and fast enough headless.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

std::vector<std::string> field(const std::vector<nlohmann::json>& events, const std::string& kind,
                               const std::string& name) {
    std::vector<std::string> out;
    for (auto& e : events)
        if (e["ev"] == kind) out.push_back(e[name].get<std::string>());
    return out;
}

TEST(PancakePlaythrough, FromLaunchBackToTheDishList) {
    const std::string dir = ::testing::TempDir() + "/pancake";
    std::system(("mkdir -p " + dir).c_str());
    {
        std::ifstream in(std::string(TAVOLETTE_SOURCE_DIR) + "/tests/scripts/pancake.script");
        std::stringstream script;
        script << in.rdbuf();
        ASSERT_FALSE(script.str().empty());
        std::ofstream(dir + "/pancake.script") << script.str() << "dump " << dir << "/end.json\n";
    }
    const std::string cmd = std::string(TAVOLETTE_BINARY) + " --headless --seed 7 --assets " + TAVOLETTE_ASSETS_DIR +
                            " --script " + dir + "/pancake.script --trace " + dir + "/pancake.trace";
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::vector<nlohmann::json> events;
    std::ifstream trace(dir + "/pancake.trace");
    for (std::string line; std::getline(trace, line);)
        if (!line.empty()) events.push_back(nlohmann::json::parse(line));
    ASSERT_FALSE(events.empty());

    EXPECT_EQ(field(events, "asset.missing", "file"), std::vector<std::string>{});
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
    std::ifstream end(dir + "/end.json");
    ASSERT_TRUE(end.good());
    const nlohmann::json dump = nlohmann::json::parse(end);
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
