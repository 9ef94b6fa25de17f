// The two URL settings (the game's store page and the maker's developer page) and the grown-ups' gate before
// them, on unless a build that is not for children switches it off.
#pragma once

#include <string>

namespace tavolette {
struct Settings {
    std::string storeUrl = "https://play.google.com/store/apps/details?id=com.tavolette.breakfast";
    std::string developerUrl = "https://play.google.com/store/apps/developer?id=Tavolette";
    bool grownUpGate = true;
};
Settings& settings();
}  // namespace tavolette
