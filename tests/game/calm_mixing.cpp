// Calm moves of the two bowl stages: whatever is ready goes into the bowl, an egg off its plate, and the whisk
// goes round the bowl until the batter (or the beaten egg) is done.
#include <cmath>
#include <string>
#include <vector>

#include "CalmPlay.h"
#include "MixingHelpers.h"

using namespace tavolette::test;

namespace {

// An egg is taken when its plate is ready and it is; one whose lift got lost hangs off the plate (the plate
// raised and busy), and a new finger takes it up.
bool eggIntoBowl(Game& g, const std::vector<std::string>& eggs) {
    auto* plate = g.node("eggPlate");
    if (!plate) return false;
    const bool plateReady = plate->getOpacity() == 255;
    const bool plateHeld = plate->getOpacity() == 254 && plate->getLocalZOrder() == 100;
    for (const std::string& name : eggs) {
        auto* egg = g.node(name);
        if (!egg) continue;
        const bool parked = std::abs(egg->getPositionX() - 10000) < 1;
        const bool inTheAir = plateHeld && egg->getOpacity() == 254 && !parked && egg->getNumberOfRunningActions() == 0;
        if ((plateReady && egg->getOpacity() == 255) || inTheAir) {
            g.dragNode(name, "bowlBack", 0.3);
            return true;
        }
    }
    return false;
}

// The stirrer (ready, or still held by a finger that got lost) round the bowl until the end.
bool whiskUntilDone(Game& g) {
    if (!readyMarker(g, "stirrer") && !stillInTheAir(g, "stirrer")) return false;
    mixing::takeStirrer(g);
    mixing::stirInBowl(g, 260);
    eng::Vec2 bowl = g.centre("bowlBack");
    g.up(bowl.x, bowl.y);
    return true;
}

}  // namespace

TAVOLETTE_CALM_PLAY(Pancake_S1, "Pancake_S2") {
    for (const char* item : {"flourPacket", "milkPacket", "powderPacket", "sugarPlate", "saltShaker"})
        if (carryIfReady(g, item, "bowlBack")) return;
    if (eggIntoBowl(g, {"plateEggRight", "plateEggLeft"})) return;
    whiskUntilDone(g);
}

TAVOLETTE_CALM_PLAY(Omlet_S1, "Omlet_S2") {
    if (eggIntoBowl(g, {"plateEggA", "plateEggB", "plateEggC"})) return;
    for (const char* item : {"pepperShaker", "saltShaker"})
        if (carryIfReady(g, item, "bowlBack")) return;
    whiskUntilDone(g);
}
