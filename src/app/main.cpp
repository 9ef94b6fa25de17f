// tavolette: the game. Windowed by default; --headless runs it without a window for automation.
#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "Ads.h"
#include "Engine.h"
#include "Host.h"
#include "Trace.h"
#include "app/AppDelegate.h"
#include "app/Globals.h"
#include "app/SceneRegistry.h"
#include "app/Settings.h"

namespace {

// The pack lives beside the binary ("assets/"), unless --assets says otherwise.
std::string defaultAssetsDir() {
    std::string dir = "assets";
    if (char* base = SDL_GetBasePath()) {
        dir = std::string(base) + "assets";
        SDL_free(base);
    }
    return dir;
}

// A small config file of `key = value` lines: store_url, developer_url. '#' starts a comment.
bool readConfig(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read config file " + path;
        return false;
    }
    std::string line;
    auto trim = [](std::string s) {
        size_t a = s.find_first_not_of(" \t\r");
        size_t b = s.find_last_not_of(" \t\r");
        return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    };
    while (std::getline(in, line)) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
        if (key == "store_url") tavolette::settings().storeUrl = value;
        else if (key == "developer_url") tavolette::settings().developerUrl = value;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Tavolette: a breakfast-cooking game for small children"};
    eng::HostConfig host;
    std::string start = "Loading", rewardedFill = "always", config;
    std::vector<std::string> sets;
    uint64_t seed = 0;
    bool seeded = false;
    cli.add_flag("--headless", host.headless, "run without a window, as fast as possible, until the script ends");
    cli.add_option("--script", host.script, "automation script to play");
    cli.add_option("--trace", host.trace, "write the trace (JSON lines) to this file");
    cli.add_option("--record", host.record, "write the player's input to this file as a script that replays it");
    cli.add_option("--start", start, "run this scene first instead of Loading");
    cli.add_option("--set", sets, "set a global before start, NAME=VALUE (repeatable)");
    cli.add_option_function<uint64_t>("--seed", [&](uint64_t s) { seed = s; seeded = true; }, "seed the random numbers");
    cli.add_option("--assets", host.assetsDir, "directory of the asset pack");
    cli.add_option("--rewarded-fill", rewardedFill, "whether a rewarded video is ever available")
        ->check(CLI::IsMember({"always", "never"}));
    cli.add_option("--store-url", tavolette::settings().storeUrl, "the game's store page");
    cli.add_option("--developer-url", tavolette::settings().developerUrl, "the maker's developer page");
    cli.add_option("--config", config, "config file with store_url and developer_url");
    CLI11_PARSE(cli, argc, argv);

    if (!config.empty()) {
        std::string error;
        if (!readConfig(config, error)) {
            std::fprintf(stderr, "tavolette: %s\n", error.c_str());
            return 2;
        }
    }
    // The URLs reach the trace and the browser: text that is not UTF-8 (a damaged config file) is refused.
    for (const auto& [what, url] : {std::pair<const char*, const std::string&>{"store URL", tavolette::settings().storeUrl},
                                    {"developer URL", tavolette::settings().developerUrl}})
        if (!eng::isValidUtf8(url)) {
            std::fprintf(stderr, "tavolette: the %s is not valid UTF-8 text\n", what);
            return 2;
        }
    for (const auto& s : sets) {
        auto eq = s.find('=');
        if (eq == std::string::npos || !tavolette::setGlobal(s.substr(0, eq), s.substr(eq + 1))) {
            std::fprintf(stderr, "tavolette: --set %s: not a global NAME=number\n", s.c_str());
            return 2;
        }
    }
    if (!tavolette::sceneExists(start)) {
        std::fprintf(stderr, "tavolette: --start %s: no such scene\n", start.c_str());
        return 2;
    }
    if (host.assetsDir.empty()) host.assetsDir = defaultAssetsDir();

    auto& engine = eng::Engine::get();
    if (!seeded) seed = SDL_GetPerformanceCounter();
    engine.seedRandom(seed);
    // A recording replays the same game only with the options that shaped it.
    host.replayOptions = "--seed " + std::to_string(seed);
    if (start != "Loading") host.replayOptions += " --start " + start;
    for (const auto& s : sets) host.replayOptions += " --set " + s;
    if (rewardedFill == "never") host.replayOptions += " --rewarded-fill never";
    engine.setDumpGlobals([] { return tavolette::globalsJson(); });
    eng::AdsPlugin::get().setRewardedFill(rewardedFill == "never" ? eng::AdsPlugin::Fill::Never
                                                                  : eng::AdsPlugin::Fill::Always);

    AppDelegate app(start);
    return eng::runHost(app, host);
}
