/*
 * Holds the game's choices and flags as plain global variables and lets tools reach them by name.
 * Two tables map names to the variables' addresses; setGlobal writes through them and globalsJson
 * reads through them, so both work on the live values. resetGlobals does not use the tables but
 * assigns each variable itself, so a new global needs its launch value in two places as well as a
 * table entry.
 */
#include "app/Globals.h"

#include <charconv>
#include <cstring>
#include <map>

int LEVELNO = 0;
bool isMusic = 1;
bool SETTINGTOUCH = 1;
int FRUITENO = 6;
int JSTICKER = 2, JSTRAW = 2;
int BPLATE = 1, BSOUCE = 1, BSNACKS = 1;
int EPLATE = 1, ESOUCE = 1, ESNACKS = 1;
int OPLATE = 1, OSOUCE = 1, OSNACKS = 1, OMEAT = 1, OVEG = 1;
int PPLATE = 1, PSYRUP = 1, PFRUITE = 1;
unsigned char JuiceVideoAdd[10][12] = {};
bool IsAdLoaded = 0;
bool ISIPHONE5 = 0;

namespace tavolette {
namespace {

const std::map<std::string, int*>& intGlobals() {
    static const std::map<std::string, int*> m = {
        {"LEVELNO", &LEVELNO}, {"FRUITENO", &FRUITENO}, {"JSTICKER", &JSTICKER}, {"JSTRAW", &JSTRAW},
        {"BPLATE", &BPLATE},   {"BSOUCE", &BSOUCE},     {"BSNACKS", &BSNACKS},   {"EPLATE", &EPLATE},
        {"ESOUCE", &ESOUCE},   {"ESNACKS", &ESNACKS},   {"OPLATE", &OPLATE},     {"OSOUCE", &OSOUCE},
        {"OSNACKS", &OSNACKS}, {"OMEAT", &OMEAT},       {"OVEG", &OVEG},         {"PPLATE", &PPLATE},
        {"PSYRUP", &PSYRUP},   {"PFRUITE", &PFRUITE},
    };
    return m;
}

const std::map<std::string, bool*>& boolGlobals() {
    static const std::map<std::string, bool*> m = {
        {"isMusic", &isMusic}, {"SETTINGTOUCH", &SETTINGTOUCH}, {"IsAdLoaded", &IsAdLoaded}, {"ISIPHONE5", &ISIPHONE5}};
    return m;
}

// The whole text must be a decimal number that fits an int: "-3" passes, while "", "+3", " 3" and
// "3x" fail.
bool parseInt(const std::string& text, int& out) {
    const char* b = text.data();
    const char* e = b + text.size();
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e;
}

}  // namespace

void resetGlobals() {
    LEVELNO = 0;
    isMusic = 1;
    SETTINGTOUCH = 1;
    FRUITENO = 6;
    JSTICKER = JSTRAW = 2;
    for (auto* p : {&BPLATE, &BSOUCE, &BSNACKS, &EPLATE, &ESOUCE, &ESNACKS, &OPLATE, &OSOUCE, &OSNACKS, &OMEAT,
                    &OVEG, &PPLATE, &PSYRUP, &PFRUITE})
        *p = 1;
    std::memset(JuiceVideoAdd, 0, sizeof JuiceVideoAdd);
    IsAdLoaded = 0;
    ISIPHONE5 = 0;
}

bool setGlobal(const std::string& name, const std::string& value) {
    int v = 0;
    if (!parseInt(value, v)) return false;
    if (auto it = intGlobals().find(name); it != intGlobals().end()) {
        *it->second = v;
        return true;
    }
    if (auto it = boolGlobals().find(name); it != boolGlobals().end()) {
        // A flag takes just 0 or 1; "2" is refused and leaves it unchanged.
        if (v != 0 && v != 1) return false;
        *it->second = v != 0;
        return true;
    }
    return false;
}

nlohmann::json globalsJson() {
    nlohmann::json g = nlohmann::json::object();
    for (auto& [name, p] : intGlobals()) g[name] = *p;
    // Flags go out as 0 or 1, the form setGlobal takes back.
    for (auto& [name, p] : boolGlobals()) g[name] = *p ? 1 : 0;
    nlohmann::json table = nlohmann::json::array();
    for (auto& row : JuiceVideoAdd) {
        nlohmann::json r = nlohmann::json::array();
        for (unsigned char f : row) r.push_back(int(f));
        table.push_back(r);
    }
    // The lock table is added by hand since it is in neither name table, so setGlobal cannot reach
    // it.
    g["JuiceVideoAdd"] = table;
    return g;
}

}  // namespace tavolette
