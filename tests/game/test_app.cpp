// Start-up, the loading screen and the headless automation contract of the real binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <set>
#include <sstream>

#include "Engine.h"
#include "Harness.h"
#include "ProgressIndicator.h"
#include "app/AppDelegate.h"
#include "app/Globals.h"
#include "app/SceneRegistry.h"
#include "menus/Loading.h"

using tavolette::test::Game;
using tavolette::test::GameOptions;

namespace {

// The result keeps the order and length of the events, so an index found here also points at the
// same event in the source list; the headless trace test relies on that.
std::vector<std::string> kinds(const std::vector<nlohmann::json>& events) {
    std::vector<std::string> out;
    for (auto& e : events) out.push_back(e["ev"].get<std::string>());
    return out;
}

// Gives -1 when the node is absent or is not a progress indicator. The bar's own values in these
// tests run from 0 to 100, so a missing bar fails the comparison with 50 or 100 instead of
// crashing on a null pointer.
float percentage(Game& g) {
    auto* bar = dynamic_cast<eng::ProgressIndicator*>(g.node("progressBar"));
    return bar ? bar->getPercentage() : -1;
}

}  // namespace

TEST(StartUp, CallsThePlugInMusicAndVolumesInOrderThenRunsLoading) {
    Game g;
    const auto& ev = g.allEvents();
    std::vector<std::string> expected = {"ad.init",     "share.init",   "ad.cache",       "ad.cache", "ad.cache",
                                         "ad.show",     "music.play",   "volume.music",   "volume.effects",
                                         "scene.run"};
    std::vector<std::string> got = kinds(ev);
    // Compares the opening of the trace and ignores whatever follows. The min matters: resizing a
    // shorter list up to ten would pad it with empty names, which would clutter the failure
    // message.
    got.resize(std::min(got.size(), expected.size()));
    EXPECT_EQ(got, expected);
    // The checks below index up to ev[9], so a short trace has to end the test here.
    ASSERT_GE(ev.size(), expected.size());
    // Positions follow the expected list above: 2 to 4 are the three ad.cache events, 5 is the
    // banner's ad.show, 6 the music, 7 and 8 the volumes, 9 the scene.
    EXPECT_EQ(ev[2]["placement"], "home");
    EXPECT_EQ(ev[3]["placement"], "gameover");
    EXPECT_EQ(ev[4]["placement"], "rewarded");
    EXPECT_EQ(ev[5]["placement"], "home");
    EXPECT_EQ(ev[6]["file"], "BackgroundMusic.mp3");
    EXPECT_EQ(ev[6]["loop"], true);
    EXPECT_DOUBLE_EQ(ev[7]["value"].get<double>(), 1.0);
    EXPECT_DOUBLE_EQ(ev[8]["value"].get<double>(), 1.0);
    EXPECT_EQ(ev[9]["scene"], "Loading");
    // Time zero means the scene is run before the game clock has advanced at all.
    EXPECT_DOUBLE_EQ(ev[9]["t"].get<double>(), 0.0);
    EXPECT_EQ(ISIPHONE5, 1);
    EXPECT_EQ(g.scene(), "Loading");
}

// A window decodes the first scene's pictures while it opens, as the app names them: for the loading screen,
// exactly the pictures its first frame draws; for another first scene (--start), none ahead.
TEST(StartUp, TheFirstPicturesAreThoseTheLoadingScreenDraws) {
    Game g;
    ASSERT_EQ(g.scene(), "Loading");
    std::set<std::string> drawn;
    // A std::function rather than a plain auto lambda, because the walk has to call itself for the
    // children.
    std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
        if (auto* s = dynamic_cast<eng::Sprite*>(n)) drawn.insert(s->getTextureName());
        // A progress bar draws through a sprite it holds, so its picture is asked for through
        // getSprite().
        if (auto* p = dynamic_cast<eng::ProgressIndicator*>(n)) drawn.insert(p->getSprite()->getTextureName());
        for (const eng::NodePtr& c : n->getChildren()) walk(c.get());
    };
    walk(eng::Engine::get().getRunningScene());
    const std::vector<std::string> ahead = AppDelegate().firstPictures();
    EXPECT_EQ(std::set<std::string>(ahead.begin(), ahead.end()), drawn);
    // The set comparison above cannot see repeats: a list a, a, b gives the set {a, b} and would
    // match, but its size 3 differs from 2.
    EXPECT_EQ(ahead.size(), drawn.size());  // each once
    EXPECT_TRUE(AppDelegate("Pancake_S4").firstPictures().empty());
}

TEST(StartUp, GlobalsStartAtTheirLaunchValues) {
    Game g;
    EXPECT_EQ(LEVELNO, 0);
    EXPECT_EQ(isMusic, 1);
    EXPECT_EQ(SETTINGTOUCH, 1);
    EXPECT_EQ(FRUITENO, 6);
    EXPECT_EQ(JSTICKER, 2);
    EXPECT_EQ(JSTRAW, 2);
    for (int* v : {&BPLATE, &BSOUCE, &BSNACKS, &EPLATE, &ESOUCE, &ESNACKS, &OPLATE, &OSOUCE, &OSNACKS, &OMEAT, &OVEG,
                   &PPLATE, &PSYRUP, &PFRUITE})
        EXPECT_EQ(*v, 1);
    for (auto& row : JuiceVideoAdd)
        for (unsigned char f : row) EXPECT_EQ(f, 0);
    EXPECT_EQ(IsAdLoaded, 0);
}

// The clock and the bar are sampled after the app goes to the background, so two further seconds
// of running must leave both exactly as they were. After the return, half a second is enough for
// the bar to move on from the same value. The music setting is checked because pausing must not
// alter the player's choice.
TEST(StartUp, BackgroundStopsTheFrameLoopAndForegroundRestartsIt) {
    Game g;
    g.run(1.0);
    AppDelegate app;
    app.onBackground();
    double t = g.time();
    float p = percentage(g);
    g.run(2.0);
    EXPECT_DOUBLE_EQ(g.time(), t);
    EXPECT_EQ(percentage(g), p);
    EXPECT_EQ(isMusic, 1);
    app.onForeground();
    g.run(0.5);
    EXPECT_GT(percentage(g), p);
    auto k = kinds(g.allEvents());
    EXPECT_NE(std::find(k.begin(), k.end(), "loop.stop"), k.end());
    EXPECT_NE(std::find(k.begin(), k.end(), "loop.start"), k.end());
}

// The bar gains 20 per second, so it stands at 50 after 2.5 s and at 100 after 5 s. Taps and the
// back key in between must neither speed it up nor leave the scene.
TEST(LoadingScreen, BarFillsInFiveSecondsAndIgnoresTouches) {
    Game g;
    g.run(2.5);
    EXPECT_EQ(percentage(g), 50);
    g.tap(384, 512);
    g.tap(397, 273);
    g.key(eng::KEY_BACK);
    // Runs just the remainder up to 5.0 s, whatever game time the taps and the key have used. The
    // bar is full at that moment, but the scene change comes at 5.05 s, so no replace may be seen
    // yet.
    g.run(5.0 - g.time());
    EXPECT_EQ(percentage(g), 100);
    EXPECT_TRUE(g.events("scene.replace").empty());
    EXPECT_EQ(g.scene(), "Loading");
}

// LEVELNO -> the scene the loading screen opens (when that scene is in the game) and whether an interstitial
// comes first.
struct Route {
    int level;
    const char* scene;
    bool ad;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter in
// messages; without it a Route would be printed as raw bytes.
void PrintTo(const Route& r, std::ostream* os) { *os << "LEVELNO " << r.level << " -> " << r.scene; }

class LoadingRoutes : public ::testing::TestWithParam<Route> {};

// With a tick of 0.05 s, a hundred ticks fill the bar at 5.0 s and the next one, at 5.05 s, opens
// the scene. Running to 7.0 s leaves room for the one-second fade, which ends near 6.05 s, and
// shows that no second replace follows.
TEST_P(LoadingRoutes, ReplacesOnceAtTheHundredAndFirstTick) {
    Route r = GetParam();
    if (!tavolette::sceneExists(r.scene)) GTEST_SKIP() << r.scene << " is not in the game yet";
    Game g({.sets = {{"LEVELNO", std::to_string(r.level)}}});
    g.run(7.0);
    auto replaces = g.events("scene.replace");
    ASSERT_EQ(replaces.size(), 1u);
    EXPECT_EQ(replaces[0]["scene"], r.scene);
    EXPECT_DOUBLE_EQ(replaces[0]["fade"].get<double>(), 1.0);
    EXPECT_NEAR(replaces[0]["t"].get<double>(), 5.05, 1e-6);
    bool adShown = false;
    // Start-up already shows a banner with the placement "home", so the interstitial is recognised
    // by "gameover". It may carry the same time as the replace, but not a later one.
    for (auto& e : g.events("ad.show"))
        if (e["placement"] == "gameover") {
            adShown = true;
            EXPECT_LE(e["t"].get<double>(), replaces[0]["t"].get<double>());
        }
    EXPECT_EQ(adShown, r.ad);
    EXPECT_EQ(g.scene(), r.scene);
}

// The generator names each case after its level, such as LEVELNO_10. GoogleTest needs these names
// unique and made of letters, digits and underscores, so a repeated or negative level would not
// work in this table.
INSTANTIATE_TEST_SUITE_P(AllDishes, LoadingRoutes,
                         ::testing::Values(Route{0, "MainScreen", false}, Route{1, "Juice_S1", false},
                                           Route{2, "EggToast_S1", false}, Route{3, "Pancake_S1", false},
                                           Route{4, "Omlet_S1", false}, Route{5, "BaconHam_S1", false},
                                           Route{10, "LevelScreen", true}),
                         [](const auto& info) { return std::string("LEVELNO_") + std::to_string(info.param.level); });

// The three values lie in the gap between 5 and 10, below 0 and above 10, so none matches a route.
// Eight seconds is well past the 5.05 s at which a known level would leave.
TEST(LoadingScreen, UnknownLevelKeepsTheFullBar) {
    for (int level : {7, -1, 11}) {
        Game g({.sets = {{"LEVELNO", std::to_string(level)}}});
        g.run(8.0);
        EXPECT_TRUE(g.events("scene.replace").empty()) << level;
        EXPECT_TRUE(g.events("ad.show").size() == 1) << level;  // only the start-up banner
        EXPECT_EQ(g.scene(), "Loading");
        EXPECT_EQ(percentage(g), 100);
    }
}

// A dish whose first stage cannot be made, because it is not in the game or because its init fails, sends the
// child back to the dish list behind the usual fade instead of leaving the bar full for ever.
TEST(LoadingScreen, ADishThatCannotBeOpenedGoesBackToTheDishList) {
    auto& registry = tavolette::sceneRegistry();
    // Looked up with find first, because operator[] would itself add an entry. An empty factory
    // stands for "was not registered".
    const auto saved = registry.find("Juice_S1") != registry.end() ? registry["Juice_S1"] : tavolette::SceneFactory();
    // The registry is shared by the tests of this process, so the change must be undone even when
    // an ASSERT returns early; a destructor does that. It holds a reference to saved, which is
    // declared earlier and therefore outlives it.
    struct Restore {
        const tavolette::SceneFactory& saved;
        ~Restore() {
            if (saved) tavolette::sceneRegistry()["Juice_S1"] = saved;
            else tavolette::sceneRegistry().erase("Juice_S1");
        }
    } restore{saved};
    // First round: the scene is not registered at all. Second round: it is registered, but its
    // factory returns a null scene. Both must end the same way.
    for (bool registered : {false, true}) {
        if (registered) registry["Juice_S1"] = [] { return eng::ScenePtr(); };  // init fails
        else registry.erase("Juice_S1");
        Game g({.sets = {{"LEVELNO", "1"}}});
        g.run(7.0);
        auto replaces = g.events("scene.replace");
        ASSERT_EQ(replaces.size(), 1u) << registered;
        EXPECT_EQ(replaces[0]["scene"], "LevelScreen");
        EXPECT_DOUBLE_EQ(replaces[0]["fade"].get<double>(), 1.0);
        EXPECT_NEAR(replaces[0]["t"].get<double>(), 5.05, 1e-6);
        EXPECT_EQ(g.scene(), "LevelScreen");
        EXPECT_EQ(g.events("ad.show").size(), 1u);  // the start-up banner only: the dish's press showed the ad
    }
}

// The binary's own contract: --headless --script --trace, a dump at 5.0 s.
TEST(Headless, ScriptTraceAndDumpOfTheRealBinary) {
    std::string dir = ::testing::TempDir();
    std::string script = dir + "/launch.script", trace = dir + "/launch.trace", dump = dir + "/launch.json";
    {
        // The inner block closes the stream, so the script is fully written before the binary
        // reads it.
        std::ofstream s(script);
        // The dump is taken at 5.0 s, and the extra 0.2 s carries the run past 5.05 s, when a
        // known level would change scene. Level 7 has no route, so the trace must hold no
        // scene.replace.
        s << "# launch and look at the bar\nwait 5\ndump " << dump << "\nwait 0.2\nquit\n";
    }
    std::string cmd = std::string(TAVOLETTE_BINARY) + " --headless --seed 3 --assets " + TAVOLETTE_ASSETS_DIR +
                      " --script " + script + " --trace " + trace + " --start Loading --set LEVELNO=7";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    std::ifstream t(trace);
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(t, line);)
        if (!line.empty()) events.push_back(nlohmann::json::parse(line));
    ASSERT_FALSE(events.empty());
    auto k = kinds(events);
    // For a kind that is absent this gives k.size(). If music.play were missing, the first
    // comparison below could still hold, but the second would fail.
    auto at = [&](const std::string& kind) { return std::find(k.begin(), k.end(), kind) - k.begin(); };
    EXPECT_LT(at("ad.init"), at("music.play"));
    EXPECT_LT(at("music.play"), at("scene.run"));
    EXPECT_EQ(events[at("scene.run")]["scene"], "Loading");
    EXPECT_EQ(events[at("scene.run")]["t"], 0);
    EXPECT_EQ(std::count(k.begin(), k.end(), "scene.replace"), 0);

    std::ifstream d(dump);
    nlohmann::json j = nlohmann::json::parse(d);
    EXPECT_EQ(j["scene"], "Loading");
    EXPECT_NEAR(j["t"].get<double>(), 5.0, 1e-6);
    EXPECT_EQ(j["globals"]["LEVELNO"], 7);
    // Searches depth first and returns a pointer into j, so j must stay alive and unchanged while
    // the result is used. Nodes without a name read as an empty one.
    std::function<const nlohmann::json*(const nlohmann::json&)> find = [&](const nlohmann::json& n) -> const nlohmann::json* {
        if (n.value("name", "") == "progressBar") return &n;
        for (auto& c : n["children"])
            if (auto* f = find(c)) return f;
        return nullptr;
    };
    const nlohmann::json* bar = find(j["root"]);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ((*bar)["percentage"], 100);
}

// Store and developer URLs that are not UTF-8 text, from the options or a config file, are refused at start
// with a clear message (they would reach the trace, the share text and the browser).
TEST(Headless, UrlsThatAreNotUtf8AreRefused) {
    const std::string dir = ::testing::TempDir(), config = dir + "/bad.config", err = dir + "/bad.err";
    // The temporary stream is closed at the end of the statement, before the binary starts. The
    // byte 0xFF can never occur in UTF-8.
    std::ofstream(config) << "store_url = https://example.org/\xff\n";
    const std::string base = std::string(TAVOLETTE_BINARY) + " --headless --assets " + TAVOLETTE_ASSETS_DIR;
    // The $'...' form makes bash produce the raw byte: 0xC3 opens a two-byte sequence that is
    // never completed, and 0xFE is not used in UTF-8 at all.
    for (const std::string args : {" --config " + config, std::string(" --store-url $'\\xc3'"),
                                   std::string(" --developer-url $'x\\xfey'")}) {
        // std::system uses the plain shell, which may not know $'...', so bash is called
        // explicitly. Inside the outer double quotes the sequence passes through unchanged for
        // bash to interpret.
        const std::string cmd = "bash -c \"" + base + args + " 2>" + err + "\"";
        const int status = std::system(cmd.c_str());
        // std::system returns a wait status, not the exit code. Both checks are needed to tell a
        // deliberate exit with code 2 from an end by a signal.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << cmd;
        std::ifstream in(err);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find("not valid UTF-8"), std::string::npos) << cmd << ": " << text.str();
    }
}

// The grown-ups' gate in the real binary: on by default, off by --no-gate or a config line, and replayed by the
// seed, so a script can pass it as an adult would: a first run reads the question from the dump, a second run
// with the same seed taps those digits.
TEST(Headless, TheGateIsOnByDefaultOffByOptionOrConfigAndTheSeedReplaysIt) {
    const std::string dir = ::testing::TempDir();
    const std::string script = dir + "/gate.script", trace = dir + "/gate.trace", dump = dir + "/gate.json";
    const std::string base = std::string(TAVOLETTE_BINARY) + " --headless --seed 11 --start MainScreen --assets " +
                             TAVOLETTE_ASSETS_DIR + " --script " + script + " --trace " + trace;
    // Each run presses the rate button, waits, performs the extra lines and quits; the caller gets
    // the exit status and the event kinds in order.
    auto play = [&](const std::string& lines, const std::string& args) {
        std::ofstream(script) << "tapnode rateButton\nwait 0.3\n" << lines << "quit\n";
        // Empties the trace first, so that a run which fails before writing cannot be judged by
        // the events of the previous one.
        std::ofstream(trace).close();
        const int status = std::system((base + args).c_str());
        std::vector<std::string> out;
        std::ifstream t(trace);
        for (std::string line; std::getline(t, line);)
            if (!line.empty()) out.push_back(nlohmann::json::parse(line)["ev"]);
        return std::make_pair(status, out);
    };
    auto has = [](const std::vector<std::string>& k, const char* kind) {
        return std::find(k.begin(), k.end(), kind) != k.end();
    };
    const std::string on = dir + "/gate_on.config", off = dir + "/gate_off.config", bad = dir + "/gate_bad.config";
    std::ofstream(on) << "gate = on\n";
    std::ofstream(off) << "# a build not for children\ngate = off\n";
    std::ofstream(bad) << "gate = maybe\n";
    struct Case {
        std::string args;
        bool gate;
    };
    for (const Case& c : {Case{"", true}, Case{" --config " + on, true}, Case{" --no-gate", false},
                          Case{" --config " + off, false}}) {
        auto [status, k] = play("", c.args);
        EXPECT_EQ(status, 0) << c.args;
        // The two outcomes exclude each other: with the gate on, the press opens the question and
        // no URL; with it off, the URL opens at once.
        EXPECT_EQ(has(k, "gate.open"), c.gate) << c.args;
        EXPECT_EQ(has(k, "url.open"), !c.gate) << c.args;
    }
    EXPECT_NE(play("", " --config " + bad + " 2>/dev/null").first, 0);

    auto [status, k] = play("dump " + dump + "\n", "");
    ASSERT_EQ(status, 0);
    std::ifstream d(dump);
    const auto j = nlohmann::json::parse(d);
    // An empty string means "not found here", so the search goes on to the next child.
    std::function<std::string(const nlohmann::json&)> question = [&](const nlohmann::json& n) -> std::string {
        if (n.value("name", "") == "gateQuestion") return n.value("text", "");
        for (auto& c : n["children"])
            if (auto q = question(c); !q.empty()) return q;
        return "";
    };
    const auto digits = Game::askedDigits(question(j["root"]));
    ASSERT_EQ(digits.size(), 3u);
    std::string taps;
    // For the digit 7 this adds the line "tapnode gateDigits[7]".
    for (int digit : digits) taps += "tapnode gateDigits[" + std::to_string(digit) + "]\n";
    // The seed and the opening lines are the same as in the run that made the dump, so the same
    // question is asked and the digits read there answer it.
    std::tie(status, k) = play(taps, "");
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(has(k, "gate.pass"));
    EXPECT_TRUE(has(k, "url.open"));
}
