// Calm moves of the menus and the juice dish.
#include <cmath>
#include <string>

#include "CalmPlay.h"
#include "Host.h"
#include "app/Globals.h"
#include "app/SceneRegistry.h"

using namespace tavolette::test;

namespace {
// Where the loading screen goes for the LEVELNO it finds; the dish list when that dish cannot be opened.
std::string afterLoading() {
    std::string scene;
    switch (LEVELNO) {
        case 0: scene = "MainScreen"; break;
        case 1: scene = "Juice_S1"; break;
        case 2: scene = "EggToast_S1"; break;
        case 3: scene = "Pancake_S1"; break;
        case 4: scene = "Omlet_S1"; break;
        case 5: scene = "BaconHam_S1"; break;
        default: scene = "LevelScreen"; break;
    }
    return tavolette::sceneExists(scene) ? scene : "LevelScreen";
}
}  // namespace

TAVOLETTE_CALM_PLAY(Loading, afterLoading()) {}

TAVOLETTE_CALM_PLAY(MainScreen, "LevelScreen") { g.tapNode("playButton"); }

TAVOLETTE_CALM_PLAY(LevelScreen, "Loading") { tapInList(g, "dishList", "dishButtons[1]"); }

TAVOLETTE_CALM_PLAY(Juice_S1, "Juice_S2") {
    // Before a fruit is chosen the knife waits off screen; the list is still while it waits for a choice.
    auto* knife = g.node("knife");
    auto* panel = g.node("fruitPanel");
    if (knife && std::abs(knife->getPositionX() - 3670) < 1) {
        if (panel && panel->getNumberOfRunningActions() == 0 && onScreen(g.centre("fruitPanel")))
            tapInList(g, "fruitList", "fruitButtons[4]");
        return;
    }
    // A knife left hanging where a lost lift dropped it is taken up by a new finger, like a ready one.
    // The kiwi's last cut leaves it ready off screen, where no finger goes.
    if (knife && eng::fingerCanReach(*knife)) carryIfReady(g, "knife", "wholeFruit[" + std::to_string(FRUITENO) + "]");
}

TAVOLETTE_CALM_PLAY(Juice_S2, "Juice_S3") {
    if (readyMarker(g, "mixerButton") || readyMarker(g, "mixerButton", 253)) return g.tapNode("mixerButton");
    for (auto [what, where] : {std::pair{"bowl", "jug"}, {"waterJug", "jug"}, {"jug", "mixerDropZone"}})
        if (carryIfReady(g, what, where)) return;
}

TAVOLETTE_CALM_PLAY(Juice_S3, "Juice_S4") {
    auto* shade = g.node("photoShade");
    if (shade && shade->isVisible()) return g.tapNode("photoNextButton");
    if (carryIfReady(g, "jug", "glass", 0.1)) return;
    // The first category still without its item, once the row has come in and reacts.
    for (int c = 1; c <= 2; ++c) {
        const std::string n = std::to_string(c);
        if (auto* chosen = g.node("decorSprites[" + n + "]"); chosen && chosen->isVisible()) continue;
        if (!readyMarker(g, "categoryButtons[" + n + "]")) return;
        g.tapNode("categoryButtons[" + n + "]");
        g.run(4.1);
        return tapInList(g, "itemLists[" + n + "]", "itemButtons[" + n + "][2]");
    }
}

TAVOLETTE_CALM_PLAY(Juice_S4, "LevelScreen") {
    eng::Vec2 glass = g.centre("glassBack");
    g.down(glass.x, glass.y);
    g.run(1.0);
    g.up(glass.x, glass.y);
}
