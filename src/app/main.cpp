// tavolette: the game. Windowed by default; --headless runs it without a window for automation.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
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

// The pack, unless --assets says otherwise: beside the binary ("assets/") in a build folder, or where the
// installed game keeps it (<prefix>/share/tavolette/assets beside <prefix>/bin).
std::string defaultAssetsDir() {
    std::string base;
    if (char* b = SDL_GetBasePath()) {
        base = b;
        SDL_free(b);
    }
    std::error_code ec;
    for (const std::string& dir : {base + "assets", base + TAVOLETTE_INSTALLED_ASSETS})
        if (std::filesystem::is_directory(dir, ec)) return dir;
    return base + "assets";
}

// The pack must be there: a folder holding the title's pictures (what the first screens show). Whether they
// can be used is for the game to find out, and to report, as it goes.
bool holdsPack(const std::string& dir, std::string& why) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        why = std::filesystem::exists(dir, ec) ? "not a folder" : "no such folder";
        return false;
    }
    for (const char* file : {"loading_title.png", "MainScreen_Title.png"})
        if (!std::filesystem::exists(std::filesystem::path(dir) / file, ec)) {
            why = std::string("holds no asset pack (no ") + file + ")";
            return false;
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
    cli.add_flag("--stretch", host.stretch, "fill the window whatever its shape (by default the game keeps 3:4 with bands)");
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
    bool noGate = false;
    cli.add_flag("--no-gate", noGate, "no grown-ups' gate before links and sharing (a build not for children)");
    cli.add_option("--config", config, "config file with store_url, developer_url and gate (on or off)");
    cli.set_version_flag("--version", "tavolette " TAVOLETTE_VERSION, "print the version and exit");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help (and the like) exit 0; every bad option exits 2, CLI11's message naming it.
        return cli.exit(e) == 0 ? 0 : 2;
    }

    if (cli.count("--config")) {
        std::string error;
        if (!tavolette::readConfig(config, error)) {
            std::fprintf(stderr, "tavolette: %s\n", error.c_str());
            return 2;
        }
    }
    if (noGate) tavolette::settings().grownUpGate = false;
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
    if (cli.count("--assets")) {
        std::string why;
        if (!holdsPack(host.assetsDir, why)) {
            std::fprintf(stderr, "tavolette: --assets %s: %s\n", host.assetsDir.c_str(), why.c_str());
            return 2;
        }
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
