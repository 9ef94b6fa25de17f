// The two URL settings (the game's store page and the maker's developer page) and the grown-ups' gate before
// them, on unless a build that is not for children switches it off; and the config file that can set them.
#pragma once

#include <cstddef>
#include <string>

namespace tavolette {
struct Settings {
    std::string storeUrl = "https://play.google.com/store/apps/details?id=com.tavolette.breakfast";
    std::string developerUrl = "https://play.google.com/store/apps/developer?id=Tavolette";
    bool grownUpGate = true;
};
Settings& settings();

// The config file (--config): `key = value` lines, spaces around either ignored; '#' starts a comment; lines
// without '=' and keys the game does not know are skipped. The keys are the table in Settings.cpp (a new key
// is one entry there): store_url, developer_url, gate (on or off).
// The file must be a regular file of at most kMaxConfigBytes (a device or a folder is refused at once).
constexpr size_t kMaxConfigBytes = size_t(1) << 20;
bool readConfig(const std::string& path, std::string& error);
// The same for the file's text; false with `error` naming the line when a key's value is refused.
bool parseConfig(const std::string& text, std::string& error);
}  // namespace tavolette
