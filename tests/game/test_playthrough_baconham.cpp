// The bacon and ham dish played by the real binary from launch back to the dish list.
#include <gtest/gtest.h>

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

TEST(BaconHamPlaythrough, FromLaunchBackToTheDishListWithoutAnInterstitialOnTheWay) {
    const std::string dir = ::testing::TempDir() + "/baconham";
    std::system(("mkdir -p " + dir).c_str());
    {
        std::ifstream in(std::string(TAVOLETTE_SOURCE_DIR) + "/tests/scripts/baconham.script");
        std::stringstream script;
        script << in.rdbuf() << "dump " << dir << "/end.json\n";
        std::ofstream(dir + "/baconham.script") << script.str();
    }
    const std::string cmd = std::string(TAVOLETTE_BINARY) + " --headless --seed 7 --assets " + TAVOLETTE_ASSETS_DIR +
                            " --script " + dir + "/baconham.script --trace " + dir + "/baconham.trace";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    std::vector<nlohmann::json> events;
    std::ifstream trace(dir + "/baconham.trace");
    for (std::string line; std::getline(trace, line);)
        if (!line.empty()) events.push_back(nlohmann::json::parse(line));
    ASSERT_FALSE(events.empty());

    EXPECT_EQ(field(events, "asset.missing", "file"), std::vector<std::string>{});
    const std::vector<std::string> scenes = {"Loading",     "MainScreen",  "LevelScreen", "Loading",
                                             "BaconHam_S1", "BaconHam_S2", "BaconHam_S3", "LevelScreen"};
    EXPECT_EQ(field(events, "scene.run", "scene"), scenes);
    // The banner at start-up and on the title screen, the interstitial of the dish list's choice, and the
    // rewarded video when the finished dish goes back to the list: none while the dish is cooked, decorated
    // and eaten.
    const std::vector<std::string> ads = {"home", "home", "gameover", "rewarded"};
    EXPECT_EQ(field(events, "ad.show", "placement"), ads);
    bool inTheDish = false;
    for (auto& e : events) {
        if (e["ev"] == "scene.run") inTheDish = e["scene"].get<std::string>().rfind("BaconHam_", 0) == 0;
        if (inTheDish && e["ev"] == "ad.show") EXPECT_NE(e["placement"], "gameover") << e.dump();
    }

    std::ifstream d(dir + "/end.json");
    ASSERT_TRUE(d.good());
    const nlohmann::json end = nlohmann::json::parse(d);
    EXPECT_EQ(end["scene"], "LevelScreen");
    EXPECT_EQ(end["globals"]["LEVELNO"], 5);
    EXPECT_EQ(end["globals"]["BPLATE"], 8);
    EXPECT_EQ(end["globals"]["BSOUCE"], 6);
    EXPECT_EQ(end["globals"]["BSNACKS"], 8);
}

}  // namespace
