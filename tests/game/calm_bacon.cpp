// Calm moves of the bacon and ham's frying.
#include <string>

#include "CalmPlay.h"

using namespace tavolette::test;

namespace {
bool reachable(Game& g, const std::string& name) { return g.node(name) && onScreen(g.centre(name)); }

// Tongs that wait on the screen, not moving: ready for a job (255 or 253), or left in the air by a finger that
// let go of them outside the pan (they follow whichever finger moves next); dragging busy tongs that are merely
// resting does nothing.
bool tongsToDrag(Game& g, const std::string& name) {
    auto* n = g.node(name);
    return n && reachable(g, name) && n->getNumberOfRunningActions() == 0 &&
           (n->getOpacity() == 255 || n->getOpacity() == 253 || n->getOpacity() == 254);
}
}  // namespace

TAVOLETTE_CALM_PLAY(BaconHam_S1, "BaconHam_S2") {
    if (readyMarker(g, "stoveKnob") || readyMarker(g, "stoveKnob", 253)) return g.tapNode("stoveKnob");
    // A strip or slice whose finger was lost is taken up again by a finger that lands on it.
    for (const char* food : {"flyingBacon", "flyingHam"})
        if (reachable(g, food)) return g.dragNode(food, "panZone", 0.3);
    if (carryIfReady(g, "oilBottle", "panZone")) return;
    for (const char* plate : {"baconPlate", "hamPlate"})
        if (readyMarker(g, plate)) return g.dragNode(plate, "panZone", 0.3);
    for (const char* tongs : {"flipTongs", "serveTongs"})
        if (tongsToDrag(g, tongs)) return g.dragNode(tongs, "panZone", 0.3);
}
