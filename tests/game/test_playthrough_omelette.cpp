// The omelette played by the real binary from launch back to the dish list: mixing, frying, decorating in five
// categories and eating, with every picture and sound found and the ads where they belong.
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

TEST(OmelettePlaythrough, FromLaunchBackToTheDishList) {
    tavolette::test::Playthrough run = playScript("omelette", readScript("omelette"));
    std::vector<nlohmann::json>& events = run.events;
    ASSERT_FALSE(events.empty());

    EXPECT_EQ(field(events, "asset.missing", "file"), std::vector<std::string>{});
    // One voice at a time, and no praise cut off.
    EXPECT_EQ(tavolette::test::voiceFaults(events), std::vector<std::string>{});
    EXPECT_EQ(field(events, "scene.missing", "scene"), std::vector<std::string>{});
    const std::vector<std::string> scenes = {"Loading",  "MainScreen", "LevelScreen", "Loading",    "Omlet_S1",
                                             "Omlet_S2", "Omlet_S3",   "Omlet_S4",    "LevelScreen"};
    EXPECT_EQ(field(events, "scene.run", "scene"), scenes);
    // The eggs are beaten before Next leaves the bowl: the stage's praise and fanfare play while it runs.
    std::vector<std::string> mixingEnd;
    std::string running;
    for (auto& e : events) {
        if (e["ev"] == "scene.run") running = e["scene"].get<std::string>();
        if (running == "Omlet_S1" && e["ev"] == "sfx.play" &&
            (e["file"] == "well_done.mp3" || e["file"] == "LevelComplete.mp3"))
            mixingEnd.push_back(e["file"].get<std::string>());
    }
    EXPECT_EQ(mixingEnd, (std::vector<std::string>{"well_done.mp3", "LevelComplete.mp3"}));
    // The banner at start-up and on the title screen; the interstitial on choosing the dish, after mixing and
    // after decorating (none between the cooking stages); the rewarded video on the way back.
    const std::vector<std::string> ads = {"home", "home", "gameover", "gameover", "gameover", "rewarded"};
    EXPECT_EQ(field(events, "ad.show", "placement"), ads);
    tavolette::test::expectRecacheAfterEveryShow(events);

    ASSERT_FALSE(run.finalDump.is_null());
    nlohmann::json& dump = run.finalDump;
    EXPECT_EQ(dump["scene"], "LevelScreen");
    EXPECT_EQ(dump["globals"]["LEVELNO"], 4);
    EXPECT_EQ(dump["globals"]["OPLATE"], 6);
    EXPECT_EQ(dump["globals"]["OSOUCE"], 6);
    EXPECT_EQ(dump["globals"]["OSNACKS"], 8);
    EXPECT_EQ(dump["globals"]["OMEAT"], 6);
    EXPECT_EQ(dump["globals"]["OVEG"], 8);
}

}  // namespace
