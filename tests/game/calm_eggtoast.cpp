// Calm moves of the egg toast's bread cutting and frying.
#include <string>

#include "CalmPlay.h"

using namespace tavolette::test;

namespace {
// A thing that is ready (or left in the air) and where a finger can reach it: used slices and eggs keep their
// marker off screen.
bool reachable(Game& g, const std::string& name) {
    return g.node(name) && onScreen(g.centre(name)) && (readyMarker(g, name) || stillInTheAir(g, name));
}

// The slice whose turn it is: the left one first, the right one once the plate's right slice is ready.
std::string nextSlice(Game& g) { return readyMarker(g, "plateBreadRight", 254) ? "plateBreadLeft" : "plateBreadRight"; }
}  // namespace

TAVOLETTE_CALM_PLAY(EggToast_S1, "EggToast_S2") {
    if (reachable(g, "mould")) return g.dragNode("mould", "workBread", 0.3);
    if (reachable(g, "workBread")) return g.dragNode("workBread", "readyPlate", 0.3);
    // The plate stays raised after a slice has gone, so it is tried last.
    // (and stays raised and busy after a slice has gone, until the next slice may be taken)
    if (reachable(g, "breadPlate") && onScreen(g.centre(nextSlice(g)))) g.dragNode(nextSlice(g), "workBread", 0.3);
}

TAVOLETTE_CALM_PLAY(EggToast_S2, "EggToast_S3") {
    if (readyMarker(g, "stoveKnob") || readyMarker(g, "stoveKnob", 253)) return g.tapNode("stoveKnob");
    for (const char* tool : {"butterPlate", "pepperShaker", "saltShaker", "spatula"})
        if (reachable(g, tool)) return g.dragNode(tool, "panZone", 0.3);
    if (reachable(g, "eggPlate") || readyMarker(g, "eggPlate", 254))
        for (const char* egg : {"plateEggRight", "plateEggLeft"})
            if (reachable(g, egg)) return g.dragNode(egg, "panZone", 0.3);
    if (reachable(g, "breadPlate")) g.dragNode(nextSlice(g), "panZone", 0.3);
}
