// A dish played by the real binary, headless, from a script: the trace it wrote and the dump taken when the
// script ended.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tavolette::test {

struct Playthrough {
    std::vector<nlohmann::json> events;
    nlohmann::json finalDump;  // null when the run wrote none
    double wallSeconds = 0;    // how long the binary ran
};

// The text of tests/scripts/<name>.script.
std::string readScript(const std::string& name);
// Plays `script` (seed 7, the built pack) in a folder of its own named `name`, with a dump added at its end.
// A run that does not exit cleanly fails the test.
Playthrough playScript(const std::string& name, std::string script);
// What is wrong with the voices of a trace, one line each: two voices speaking at once, or a praise voice cut
// off by anything but the next voice. Lengths come from the pack's voices.list.
std::vector<std::string> voiceFaults(const std::vector<nlohmann::json>& events);
// The same in the game's window, as a player has it: SDL's dummy video driver with its software renderer (the
// window's own drawing path, pictures let go once uploaded); the script ends with "quit".
Playthrough playScriptInWindow(const std::string& name, std::string script, const std::string& options = "");
// The field `name` of every event of kind `kind`, in order.
std::vector<std::string> field(const std::vector<nlohmann::json>& events, const std::string& kind,
                               const std::string& name);

}  // namespace tavolette::test
