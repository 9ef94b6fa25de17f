// Calm moves of the pancake and omelette frying stages: the stove switch when it may be turned, then whichever
// tool is ready goes to the pan.
#include <string>
#include <utility>

#include "CalmPlay.h"

using namespace tavolette::test;

namespace {
// The switch, either way, when its opacity says it may be turned.
bool turnStove(Game& g) {
    if (!readyMarker(g, "stoveKnob") && !readyMarker(g, "stoveKnob", 253)) return false;
    g.tapNode("stoveKnob");
    return true;
}
// A spatula is carried low (z 10 or 13, under the pan's front); one whose lift got lost hangs where it was let
// go, busy, still and on screen, and a new finger takes it up.
bool spatulaLeftInTheAir(Game& g, const std::string& name) {
    auto* n = g.node(name);
    return n && n->getOpacity() == 254 && (n->getLocalZOrder() == 10 || n->getLocalZOrder() == 13) &&
           n->getNumberOfRunningActions() == 0 && onScreen(n->getWorldBoundingBox().center());
}

bool spatulaToPan(Game& g, const std::string& name) {
    if (!readyMarker(g, name) && !spatulaLeftInTheAir(g, name)) return false;
    g.dragNode(name, "panZone", 0.3);
    return true;
}
}  // namespace

TAVOLETTE_CALM_PLAY(Pancake_S2, "Pancake_S3") {
    if (turnStove(g)) return;
    if (readyMarker(g, "batterSpoon")) return g.tapNode("batterSpoon");  // scoop
    if (carryIfReady(g, "batterSpoon", "panZone", 0.3, 253)) return;     // pour
    if (carryIfReady(g, "oilBottle", "panZone")) return;
    for (const char* spatula : {"flipSpatula", "serveSpatula"})
        if (spatulaToPan(g, spatula)) return;
}

TAVOLETTE_CALM_PLAY(Omlet_S2, "Omlet_S3") {
    if (turnStove(g)) return;
    for (const char* tool : {"oilBottle", "eggBowl"})
        if (carryIfReady(g, tool, "panZone")) return;
    for (const char* spatula : {"flipSpatula", "serveSpatula"})
        if (spatulaToPan(g, spatula)) return;
}
