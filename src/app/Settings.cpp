/*
 * Keeps the one Settings object and fills it from config text. readConfig loads the file and hands
 * its text to parseConfig, which splits it into lines and looks each key up in a table of setters
 * that write straight into settings(). Errors gain context on the way up: the setter gives the
 * reason, parseConfig adds the line and key, and readConfig the path.
 */
#include "app/Settings.h"

#include <functional>
#include <map>

#include "Files.h"

namespace tavolette {
Settings& settings() {
    static Settings s;
    return s;
}

namespace {

// What each key of the config file does with its value; false (with `error` set) refuses the value.
using ConfigKey = std::function<bool(const std::string& value, std::string& error)>;
const std::map<std::string, ConfigKey>& configKeys() {
    static const std::map<std::string, ConfigKey> keys = {
        {"store_url", [](const std::string& v, std::string&) { return settings().storeUrl = v, true; }},
        {"developer_url", [](const std::string& v, std::string&) { return settings().developerUrl = v, true; }},
        {"gate",
         [](const std::string& v, std::string& why) {
             if (v != "on" && v != "off") return why = "must be on or off", false;
             return settings().grownUpGate = v == "on", true;
         }},
    };
    return keys;
}

std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    const size_t b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace

bool parseConfig(const std::string& text, std::string& error) {
    size_t at = 0;
    for (int lineNo = 1; at < text.size(); ++lineNo) {
        size_t nl = text.find('\n', at);
        if (nl == std::string::npos) nl = text.size();
        std::string line = text.substr(at, nl - at);
        // Steps over the newline; for a last line without one this passes text.size() and ends the
        // loop.
        at = nl + 1;
        // Cut before looking for '=', so "# gate = off" is left empty and skipped.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        // The first '=' splits the line, so a value may hold more of them, as in "store_url =
        // page?id=x".
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
        const auto& keys = configKeys();
        const auto it = keys.find(key);
        if (it == keys.end()) continue;
        std::string why;
        // Stops at the first refused value; settings from earlier lines stay changed.
        if (!it->second(value, why)) {
            error = "line " + std::to_string(lineNo) + ": " + key + ": " + why;
            return false;
        }
    }
    return true;
}

bool readConfig(const std::string& path, std::string& error) {
    std::string text, why;
    if (!eng::readRegularFile(path, kMaxConfigBytes, text, &why)) {
        error = "cannot read config file " + path + ": " + why;
        return false;
    }
    if (!parseConfig(text, error)) {
        error = "config file " + path + ": " + error;
        return false;
    }
    return true;
}
}  // namespace tavolette
