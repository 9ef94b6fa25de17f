#include "Playthrough.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tavolette::test {

std::string readScript(const std::string& name) {
    std::ifstream in(std::string(TAVOLETTE_SOURCE_DIR) + "/tests/scripts/" + name + ".script");
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_FALSE(ss.str().empty()) << name << ".script";
    return ss.str();
}

namespace {

Playthrough play(const std::string& name, std::string script, bool windowed, const std::string& options = "") {
    const std::string dir = ::testing::TempDir() + "/" + name;
    std::system(("mkdir -p " + dir).c_str());
    script += "dump " + dir + "/end.json\n";
    if (windowed) script += "quit\n";
    std::ofstream(dir + "/" + name + ".script") << script;
    const std::string cmd = std::string(windowed ? "SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software " : "") +
                            TAVOLETTE_BINARY + (windowed ? "" : " --headless") + " --seed 7 --assets " +
                            TAVOLETTE_ASSETS_DIR + " --script " + dir + "/" + name + ".script --trace " + dir + "/" +
                            name + ".trace" + (options.empty() ? "" : " " + options);
    Playthrough run;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::ifstream trace(dir + "/" + name + ".trace");
    for (std::string line; std::getline(trace, line);)
        if (!line.empty()) run.events.push_back(nlohmann::json::parse(line));
    std::ifstream dump(dir + "/end.json");
    if (dump) run.finalDump = nlohmann::json::parse(dump);
    return run;
}

}  // namespace

Playthrough playScript(const std::string& name, std::string script) { return play(name, std::move(script), false); }

Playthrough playScriptInWindow(const std::string& name, std::string script, const std::string& options) {
    return play(name, std::move(script), true, options);
}

std::vector<std::string> field(const std::vector<nlohmann::json>& events, const std::string& kind,
                               const std::string& name) {
    std::vector<std::string> out;
    for (auto& e : events)
        if (e["ev"] == kind) out.push_back(e[name].get<std::string>());
    return out;
}

}  // namespace tavolette::test
