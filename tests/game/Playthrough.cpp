/*
 * Runs the game binary as a child process on a script and reads back what it wrote. Both public
 * play functions end in one helper, which writes the script to a temporary folder, waits for the
 * process to exit and only then parses the trace and the final dump. The checks further down work
 * on the parsed events alone and rely on their being in time order.
 */
#include "Playthrough.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace tavolette::test {

std::string readScript(const std::string& name) {
    std::ifstream in(std::string(TAVOLETTE_SOURCE_DIR) + "/tests/scripts/" + name + ".script");
    std::stringstream ss;
    ss << in.rdbuf();
    // A script that cannot be opened also reads as empty, so this one check covers both cases; the
    // empty text is still returned.
    EXPECT_FALSE(ss.str().empty()) << name << ".script";
    return ss.str();
}

namespace {

Playthrough play(const std::string& name, std::string script, bool windowed, const std::string& options = "") {
    // The name goes unquoted into shell commands, so it must hold no spaces; runs sharing a name
    // share these files.
    const std::string dir = ::testing::TempDir() + "/" + name;
    std::system(("mkdir -p " + dir).c_str());
    // The script has to end in a newline, or the dump command would join its last line.
    script += "dump " + dir + "/end.json\n";
    if (windowed) script += "quit\n";
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the binary starts.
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

std::vector<std::string> voiceFaults(const std::vector<nlohmann::json>& events) {
    std::map<std::string, double> lengths;
    std::ifstream list(std::string(TAVOLETTE_ASSETS_DIR) + "/voices.list");
    EXPECT_TRUE(list.good()) << "no voices.list in the pack";
    for (std::string line; std::getline(list, line);) {
        const size_t tab = line.rfind('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
        lengths[line.substr(0, tab)] = std::stod(line.substr(tab + 1));
    }
    // An id of 0 means that no voice is speaking.
    struct Speaking {
        unsigned id = 0;
        std::string file;
        double ends = 0;
    } now;
    std::vector<std::string> faults;
    auto at = [](const nlohmann::json& e) { return std::to_string(e["t"].get<double>()); };
    for (size_t i = 0; i < events.size(); ++i) {
        const auto& e = events[i];
        const double t = e["t"].get<double>();
        // A voice of 1.5 s begun at 2.0 ends at 3.5, so another starting at 3.5 is no overlap; the
        // small margin absorbs rounding.
        if (now.id && t >= now.ends - 1e-6) now = {};
        const std::string ev = e["ev"];
        // The speaking voice ends here: fine if the next event is a voice starting in its place.
        const bool ends = now.id && (ev == "sfx.stopall" || (ev == "sfx.stop" && e["id"] == now.id));
        if (ends) {
            const bool replaced = i + 1 < events.size() && events[i + 1]["ev"] == "sfx.play" &&
                                  lengths.count(events[i + 1]["file"].get<std::string>()) &&
                                  events[i + 1]["t"] == e["t"];
            if (!replaced && now.file.rfind("Appri_", 0) == 0)
                faults.push_back(at(e) + " s: " + now.file + " cut off by " + ev);
            // Cleared even when replaced, so the play event that follows is not reported as an
            // overlap too.
            now = {};
        }
        if (ev != "sfx.play") continue;
        const std::string file = e["file"];
        auto length = lengths.find(file);
        // Sounds absent from the list are not voices and may overlap freely.
        if (length == lengths.end()) continue;
        if (now.id) faults.push_back(at(e) + " s: " + file + " over " + now.file);
        now = {e["id"].get<unsigned>(), file, t + length->second};
    }
    return faults;
}

std::vector<std::string> field(const std::vector<nlohmann::json>& events, const std::string& kind,
                               const std::string& name) {
    std::vector<std::string> out;
    // Each event of this kind must carry the field as a string.
    for (auto& e : events)
        if (e["ev"] == kind) out.push_back(e[name].get<std::string>());
    return out;
}

}  // namespace tavolette::test
