// What reaches the real binary from outside: its options, the config file and the asset pack's folder. A bad
// option exits 2 with a message naming it; a config file must be a regular file of bounded size; --assets
// must name a folder holding the pack. Found 5, 6 and 7 of the robustness issue, and 9: damaged pictures of
// the panels and plates still leave every step of the dish to be finished.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Settings.h"

namespace {

struct GameRun {
    int code = -1;
    std::string err;
    double seconds = 0;
};

std::string shellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs the binary headless with the arguments (each quoted), stdin from /dev/null, stderr captured.
GameRun runGame(const std::vector<std::string>& args, const std::string& assets = TAVOLETTE_ASSETS_DIR) {
    const std::string dir = ::testing::TempDir(), err = dir + "/outside_" + std::to_string(::getpid()) + ".err";
    std::string cmd = std::string(TAVOLETTE_BINARY) + " --headless";
    if (!assets.empty()) cmd += " --assets " + shellQuote(assets);
    for (const auto& a : args) cmd += " " + shellQuote(a);
    cmd += " </dev/null >/dev/null 2>" + shellQuote(err);
    const auto t0 = std::chrono::steady_clock::now();
    const int status = std::system(cmd.c_str());
    GameRun r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(err);
    std::stringstream s;
    s << in.rdbuf();
    r.err = s.str();
    return r;
}

std::string tempDir(const std::string& name) {
    const std::string d = ::testing::TempDir() + "/" + name + "_" + std::to_string(::getpid());
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

}  // namespace

// Found 6: bad options exited 104, 105 or 109. Every one exits 2, the message naming the option.
TEST(OutsideInput, EveryBadOptionExitsTwoNamingIt) {
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    const std::vector<Case> cases = {
        {{"--seed", "abc"}, "--seed"},
        {{"--seed"}, "--seed"},
        {{"--rewarded-fill", "sometimes"}, "--rewarded-fill"},
        {{"--no-such-option"}, "--no-such-option"},
        {{"stray"}, "stray"},
        {{"--script"}, "--script"},
        {{"--start", "Nowhere"}, "--start"},
        {{"--set", "NOT_A_GLOBAL=1"}, "--set"},
    };
    for (const auto& c : cases) {
        const GameRun r = runGame(c.args);
        EXPECT_EQ(r.code, 2) << c.args[0] << ": " << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << c.args[0] << ": " << r.err;
    }
    const GameRun help = runGame({"--help"});
    EXPECT_EQ(help.code, 0) << help.err;
}

// Found 5: --config had no size limit (/dev/zero read 3 GB; /dev/urandom never started) and accepted a
// folder. It must be a regular file of at most kMaxConfigBytes, refused at once otherwise.
TEST(OutsideInput, TheConfigFileIsARegularFileOfBoundedSize) {
    const std::string dir = tempDir("config");
    const std::string big = dir + "/big.config";
    {
        std::ofstream out(big);
        const std::string line = "# " + std::string(1000, 'x') + "\n";
        for (size_t n = 0; n <= tavolette::kMaxConfigBytes; n += line.size()) out << line;
    }
    struct Case {
        std::string path, says;
    };
    for (const Case& c : {Case{"/dev/zero", "not a regular file"}, Case{"/dev/urandom", "not a regular file"},
                          Case{dir, "not a regular file"}, Case{big, "larger than"},
                          Case{dir + "/nowhere.config", "No such file"}, Case{"", "No such file"}}) {
        const GameRun r = runGame({"--config", c.path});
        EXPECT_EQ(r.code, 2) << c.path << ": " << r.err;
        EXPECT_NE(r.err.find("config file"), std::string::npos) << c.path << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.path << ": " << r.err;
        EXPECT_LT(r.seconds, 10) << c.path;
    }
}

// The reader itself: keys from its table, spaces and comments as before, unknown keys and other lines skipped.
TEST(OutsideInput, TheConfigReaderSetsItsKeys) {
    tavolette::Settings saved = tavolette::settings();
    std::string error;
    ASSERT_TRUE(tavolette::parseConfig("# a comment\n  store_url =  https://a.example/x  # why\r\n"
                                       "developer_url=https://b.example/\nnonsense line\nunknown = 3\n",
                                       error))
        << error;
    EXPECT_EQ(tavolette::settings().storeUrl, "https://a.example/x");
    EXPECT_EQ(tavolette::settings().developerUrl, "https://b.example/");
    const std::string dir = tempDir("config_read"), path = dir + "/ok.config";
    std::ofstream(path) << "store_url = https://c.example/\n";
    ASSERT_TRUE(tavolette::readConfig(path, error)) << error;
    EXPECT_EQ(tavolette::settings().storeUrl, "https://c.example/");
    EXPECT_FALSE(tavolette::readConfig(dir, error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    tavolette::settings() = saved;
}

// Found 7: a wrong --assets ran with every asset missing and exited 0. It must name a folder that holds the
// pack (the title's pictures), or the game exits 2 saying so.
TEST(OutsideInput, AssetsMustNameAFolderHoldingThePack) {
    const std::string empty = tempDir("assets_empty"), aFile = empty + "/file";
    std::ofstream(aFile) << "x";
    for (const std::string& dir : {empty, aFile, empty + "/nowhere", std::string()}) {
        const GameRun bad = runGame({"--assets", dir, "--script", "/dev/null"}, "");
        EXPECT_EQ(bad.code, 2) << dir << ": " << bad.err;
        EXPECT_NE(bad.err.find("--assets"), std::string::npos) << dir << ": " << bad.err;
    }
    const GameRun good = runGame({"--script", "/dev/null"});
    EXPECT_EQ(good.code, 0) << good.err;
}

namespace {

std::vector<std::string> scenesOf(const std::string& trace) {
    std::vector<std::string> out;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        const auto e = nlohmann::json::parse(line);
        if (e["ev"] == "scene.run" || e["ev"] == "scene.replace") out.push_back(e["ev"].get<std::string>() + " " + e["scene"].get<std::string>());
    }
    return out;
}

}  // namespace

// Found 9: with one of these pictures damaged (the dish buttons, the item panels, the plates, the eaten
// plate's grid), a stage could not be finished: a missing picture left no box to touch. Now each is an
// empty box of its recorded size where the layout puts it: with all of them emptied at once, every dish plays
// to the end through the same scenes as on the whole pack, and the trace names each one.
TEST(OutsideInput, DamagedPanelsPlatesAndButtonsStillLetEveryDishBeFinished) {
    const std::vector<std::string> damaged = {
        "Deco_Fruite_Pnl_8.png", "Deco_Meat_Pnl_6.png", "Deco_Plate_Pnl_6.png", "Deco_Plate_Pnl_8.png",
        "Deco_Plate_Use_6.png", "Deco_Plate_Use_8.png", "Deco_Snacks_Pnl_8.png", "Deco_Souce_Pnl_6.png",
        "Deco_Syrup_Pnl_6.png", "Deco_Vegetable_Pnl_8.png", "Juice3_Pnl_1_6.png", "Juice3_Pnl_2_8.png",
        "LevelScreen_1.png", "LevelScreen_2.png", "LevelScreen_3.png", "LevelScreen_4.png", "LevelScreen_5.png",
        "grid.png"};
    const std::string dir = tempDir("damaged_pack"), pack = dir + "/pack";
    std::filesystem::create_directories(pack);
    for (const auto& e : std::filesystem::directory_iterator(TAVOLETTE_ASSETS_DIR))
        std::filesystem::create_symlink(e.path(), pack + "/" + e.path().filename().string());
    for (const auto& name : damaged) {
        std::filesystem::remove(pack + "/" + name);
        std::ofstream(pack + "/" + name);  // empty
    }
    std::vector<std::string> named;
    for (const char* dish : {"juice", "pancake", "omelette", "eggtoast", "baconham"}) {
        SCOPED_TRACE(dish);
        const std::string script = std::string(TAVOLETTE_SOURCE_DIR) + "/tests/scripts/" + dish + ".script";
        const std::string whole = dir + "/" + dish + ".whole.trace", broken = dir + "/" + dish + ".trace";
        ASSERT_EQ(runGame({"--seed", "7", "--script", script, "--trace", whole}).code, 0);
        const GameRun r = runGame({"--seed", "7", "--script", script, "--trace", broken}, pack);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(scenesOf(broken), scenesOf(whole));
        std::ifstream in(broken);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) {
                const auto e = nlohmann::json::parse(line);
                if (e["ev"] == "asset.missing") named.push_back(e["file"]);
            }
    }
    for (const auto& name : damaged)
        EXPECT_NE(std::find(named.begin(), named.end(), name), named.end()) << name << " is not named in any trace";
}

// Found 8, as it was found: the game killed while it writes dumps leaves under the dump's name either
// nothing or a whole dump, never an empty or partial one.
TEST(OutsideInput, AKillInMidDumpLeavesNoPartialDump) {
    const std::string dir = tempDir("killed_dumps"), dump = dir + "/scene.json", script = dir + "/dumps.script";
    {
        std::ofstream out(script);
        for (int i = 0; i < 3000; ++i) out << "dump " << dump << "\n";
    }
    int seen = 0;
    for (int i = 0; i < 12; ++i) {
        std::filesystem::remove(dump);
        const double after = 0.3 + 0.1 * i;  // from start-up into the dumps
        const std::string cmd = "timeout -s KILL " + std::to_string(after) + " " + TAVOLETTE_BINARY +
                                " --headless --assets " + shellQuote(TAVOLETTE_ASSETS_DIR) + " --script " +
                                shellQuote(script) + " >/dev/null 2>&1";
        std::system(cmd.c_str());
        if (!std::filesystem::exists(dump)) continue;
        ++seen;
        std::ifstream in(dump);
        nlohmann::json parsed;
        EXPECT_NO_THROW(parsed = nlohmann::json::parse(in)) << "a partial dump after a kill at " << after << " s";
    }
    EXPECT_GT(seen, 0) << "no kill came after the first dump";
}
