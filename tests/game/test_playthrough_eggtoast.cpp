// The egg toast played by the real binary from launch back to the dish list: cutting, frying, decorating and
// eating, with every picture and sound found and the ads where they belong.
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

TEST(EggToastPlaythrough, FromLaunchBackToTheDishList) {
    tavolette::test::Playthrough run = playScript("eggtoast", readScript("eggtoast"));
    std::vector<nlohmann::json>& events = run.events;
    ASSERT_FALSE(events.empty());

    EXPECT_EQ(field(events, "asset.missing", "file"), std::vector<std::string>{});
    // One voice at a time, and no praise cut off.
    EXPECT_EQ(tavolette::test::voiceFaults(events), std::vector<std::string>{});
    EXPECT_EQ(field(events, "scene.missing", "scene"), std::vector<std::string>{});
    const std::vector<std::string> scenes = {"Loading",     "MainScreen",  "LevelScreen", "Loading",    "EggToast_S1",
                                             "EggToast_S2", "EggToast_S3", "EggToast_S4", "LevelScreen"};
    EXPECT_EQ(field(events, "scene.run", "scene"), scenes);
    // The banner at start-up and on the title screen; the interstitial on choosing the dish, after cutting the
    // bread and after decorating (none between the cooking stages); the rewarded video on the way back.
    const std::vector<std::string> ads = {"home", "home", "gameover", "gameover", "gameover", "rewarded"};
    EXPECT_EQ(field(events, "ad.show", "placement"), ads);
    tavolette::test::expectRecacheAfterEveryShow(events);

    ASSERT_FALSE(run.finalDump.is_null());
    nlohmann::json& dump = run.finalDump;
    EXPECT_EQ(dump["scene"], "LevelScreen");
    EXPECT_EQ(dump["globals"]["LEVELNO"], 2);
    EXPECT_EQ(dump["globals"]["EPLATE"], 6);
    EXPECT_EQ(dump["globals"]["ESOUCE"], 6);
    EXPECT_EQ(dump["globals"]["ESNACKS"], 8);
}

}  // namespace
