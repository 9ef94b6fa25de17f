// The bacon and ham dish played by the real binary from launch back to the dish list.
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

TEST(BaconHamPlaythrough, FromLaunchBackToTheDishListWithoutAnInterstitialOnTheWay) {
    tavolette::test::Playthrough run = playScript("baconham", readScript("baconham"));
    std::vector<nlohmann::json>& events = run.events;
    ASSERT_FALSE(events.empty());

    EXPECT_EQ(field(events, "asset.missing", "file"), std::vector<std::string>{});
    // One voice at a time, and no praise cut off.
    EXPECT_EQ(tavolette::test::voiceFaults(events), std::vector<std::string>{});
    const std::vector<std::string> scenes = {"Loading",     "MainScreen",  "LevelScreen", "Loading",
                                             "BaconHam_S1", "BaconHam_S2", "BaconHam_S3", "LevelScreen"};
    EXPECT_EQ(field(events, "scene.run", "scene"), scenes);
    // The banner at start-up and on the title screen, the interstitial of the dish list's choice, and the
    // rewarded video when the finished dish goes back to the list: none while the dish is cooked, decorated
    // and eaten.
    const std::vector<std::string> ads = {"home", "home", "gameover", "rewarded"};
    EXPECT_EQ(field(events, "ad.show", "placement"), ads);
    tavolette::test::expectRecacheAfterEveryShow(events);
    bool inTheDish = false;
    for (auto& e : events) {
        if (e["ev"] == "scene.run") inTheDish = e["scene"].get<std::string>().rfind("BaconHam_", 0) == 0;
        if (inTheDish && e["ev"] == "ad.show") EXPECT_NE(e["placement"], "gameover") << e.dump();
    }

    ASSERT_FALSE(run.finalDump.is_null());
    nlohmann::json& end = run.finalDump;
    EXPECT_EQ(end["scene"], "LevelScreen");
    EXPECT_EQ(end["globals"]["LEVELNO"], 5);
    EXPECT_EQ(end["globals"]["BPLATE"], 8);
    EXPECT_EQ(end["globals"]["BSOUCE"], 6);
    EXPECT_EQ(end["globals"]["BSNACKS"], 8);
}

}  // namespace
