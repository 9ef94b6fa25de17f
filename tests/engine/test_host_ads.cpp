// The ads and sharing stand-in, and the URL opener: what is traced and which placements count as available.
#include <gtest/gtest.h>

#include "Ads.h"
#include "Engine.h"
#include "Host.h"
#include "Trace.h"

using namespace eng;

namespace {

// The plugin and the engine are reached through get() and shared by the whole process, so both are
// reset before and after each test; otherwise cached placements and traced events could carry over
// into the next one.
class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::get().reset();
        AdsPlugin::get().reset();
    }
    void TearDown() override {
        AdsPlugin::get().reset();
        Engine::get().reset();
    }
    static std::vector<nlohmann::json> events(const std::string& kind) {
        return Engine::get().trace().eventsOf(kind);
    }
};

}  // namespace

TEST_F(AdsTest, AvailabilityByPlacementAndRewardedFill) {
    struct Case {
        AdsPlugin::Fill fill;
        const char* placement;
        bool cached, available;
        // Null when a row leaves it out. The last two rows set it to show that caching is per
        // placement: with "home" cached, "gameover" is still unavailable.
        const char* otherCached = nullptr;  // another placement cached beside it
    } cases[] = {
        {AdsPlugin::Fill::Always, "rewarded", true, true},   {AdsPlugin::Fill::Always, "rewarded", false, false},
        {AdsPlugin::Fill::Never, "rewarded", true, false},   {AdsPlugin::Fill::Never, "gameover", true, true},
        {AdsPlugin::Fill::Always, "gameover", false, false}, {AdsPlugin::Fill::Never, "home", true, true},
        {AdsPlugin::Fill::Always, "gameover", false, false, "home"},
        {AdsPlugin::Fill::Always, "rewarded", false, false, "gameover"},
    };
    for (const auto& c : cases) {
        auto& ads = AdsPlugin::get();
        // Every row starts with nothing cached and an empty trace, so the single ad.query found
        // below belongs to this row.
        ads.reset();
        Engine::get().trace().clear();
        ads.setRewardedFill(c.fill);
        if (c.cached) ads.cache(c.placement);
        if (c.otherCached) ads.cache(c.otherCached);
        // The fill matters to "rewarded" alone: under Fill::Never a cached "rewarded" is
        // unavailable, while a cached "gameover" is available.
        EXPECT_EQ(ads.isAvailable(c.placement), c.available) << c.placement;
        auto q = events("ad.query");
        // An ASSERT, since q[0] must exist for the next lines.
        ASSERT_EQ(q.size(), 1u);
        EXPECT_EQ(q[0]["placement"], c.placement);
        EXPECT_EQ(q[0]["available"], c.available);
    }
}

TEST_F(AdsTest, EveryCallIsTracedAndShowingWantsNothingCached) {
    auto& ads = AdsPlugin::get();
    ads.initAds();
    ads.initShare();
    ads.show("gameover");  // nothing cached: still fine, shows nothing
    ads.cache("home");
    ads.openShare("Cook delicious meals", "Tavolette", "", "https://example.invalid/store");
    ads.reset();  // forgets what was cached
    EXPECT_FALSE(ads.isAvailable("home"));

    std::vector<std::string> kinds;
    for (auto& e : Engine::get().trace().events()) kinds.push_back(e["ev"]);
    // Compares order as well as content; the reset leaves no event, and the closing ad.query comes
    // from isAvailable above.
    EXPECT_EQ(kinds, (std::vector<std::string>{"ad.init", "share.init", "ad.show", "ad.cache", "share.open", "ad.query"}));
    auto share = events("share.open")[0];
    EXPECT_EQ(share["text"], "Cook delicious meals");
    EXPECT_EQ(share["title"], "Tavolette");
    // An empty image is still traced as an empty string; a field left out would read as null and
    // fail here.
    EXPECT_EQ(share["image"], "");
    EXPECT_EQ(share["link"], "https://example.invalid/store");
}

TEST_F(AdsTest, OpenUrlTracesAndNeverStartsABrowserOutsideAWindowedRun) {
    EXPECT_FALSE(isBrowserAllowed());
    openURL("https://example.invalid/developer");
    auto e = events("url.open");
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0]["url"], "https://example.invalid/developer");
}

TEST(Format, PrintfStyleAssetNames) {
    EXPECT_EQ(format("Appri_%d.mp3", 3), "Appri_3.mp3");
    EXPECT_EQ(format("Deco_Plate_Use_%d.png", 12), "Deco_Plate_Use_12.png");
    // A result of 300 characters must come back whole, not cut to some fixed buffer size.
    EXPECT_EQ(format("%s", std::string(300, 'x').c_str()).size(), 300u);
    EXPECT_EQ(format("plain.png"), "plain.png");
}
