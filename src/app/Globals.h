// The game's global state. Nothing is saved: every value starts afresh with each launch.
#pragma once

#include <nlohmann/json.hpp>

// Where the loading screen goes next: 0 main screen, 1..5 a dish's first stage, 10 dish selection.
extern int LEVELNO;
// Sound on (1) or off (0); only picks the sound buttons' image, the volumes do the switching.
extern bool isMusic;
// The settings panel's buttons react only while this is 1.
extern bool SETTINGTOUCH;
// The juice fruit, 1..6.
extern int FRUITENO;
// Juice decoration choices, 1..8.
extern int JSTICKER, JSTRAW;
// Bacon and ham, egg toast, omelette and pancake decoration choices, 1..8.
extern int BPLATE, BSOUCE, BSNACKS;
extern int EPLATE, ESOUCE, ESNACKS;
extern int OPLATE, OSOUCE, OSNACKS, OMEAT, OVEG;
extern int PPLATE, PSYRUP, PFRUITE;
// Rewarded-video lock table [category][item]; a set flag means the item is free.
extern unsigned char JuiceVideoAdd[10][12];
// Whether a rewarded video was ready at the last query.
extern bool IsAdLoaded;
// Selects the tall-screen layout variants; set at start-up and never cleared.
extern bool ISIPHONE5;

namespace tavolette {
// Puts every global back to its launch value (tests run several launches in one process).
void resetGlobals();
// Sets a global by name from text ("FRUITENO", "3"); false when the name is unknown or the value is not a number.
bool setGlobal(const std::string& name, const std::string& value);
// Every global, for the automation dump.
nlohmann::json globalsJson();
}  // namespace tavolette
