// Calm moves of the plate dishes' decoration and eating stages.
#include <string>

#include "CalmPlay.h"
#include "stages/common/DishTable.h"

using namespace tavolette::test;

namespace {

std::string idx(const std::string& name, int i) { return name + "[" + std::to_string(i) + "]"; }

// The card, once up, is left by its own Next. Otherwise the first category still without an item: open its
// panel when the row reacts, wait for the panel and its teaser, and choose its (free) second item. Next, once it
// has arrived, is pressed by playOn.
void dress(Game& g, const tavolette::DishTable& t) {
    auto* shade = g.node("photoShade");
    if (shade && shade->isVisible()) return g.tapNode("photoNextButton");
    for (int c = 1; c <= t.categoryCount(); ++c) {
        if (readyMarker(g, idx("decorSprites", c))) continue;
        if (!readyMarker(g, idx("categoryButtons", c))) return;  // arriving, or locked by a panel on its way
        g.tapNode(idx("categoryButtons", c));
        g.run(3.7);
        return tapInList(g, idx("itemLists", c), "itemButtons[" + std::to_string(c) + "][2]");
    }
}

// A bite out of the middle of the food; ten finish the dish.
void bite(Game& g) {
    const eng::Vec2 food = g.centre("foodSprites[1]");
    g.tap(food.x, food.y);
}

}  // namespace

TAVOLETTE_CALM_PLAY(Pancake_S3, "Pancake_S4") { dress(g, tavolette::pancakeTable()); }
TAVOLETTE_CALM_PLAY(Omlet_S3, "Omlet_S4") { dress(g, tavolette::omeletteTable()); }
TAVOLETTE_CALM_PLAY(EggToast_S3, "EggToast_S4") { dress(g, tavolette::eggToastTable()); }
TAVOLETTE_CALM_PLAY(BaconHam_S2, "BaconHam_S3") { dress(g, tavolette::baconHamTable()); }

TAVOLETTE_CALM_PLAY(Pancake_S4, "LevelScreen") { bite(g); }
TAVOLETTE_CALM_PLAY(Omlet_S4, "LevelScreen") { bite(g); }
TAVOLETTE_CALM_PLAY(EggToast_S4, "LevelScreen") { bite(g); }
TAVOLETTE_CALM_PLAY(BaconHam_S3, "LevelScreen") { bite(g); }
