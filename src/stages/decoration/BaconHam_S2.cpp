/*
 * Hands baconHamTable() to PlateDecorationStage, which does the work, and registers the scene so
 * it can be found by name.
 */
#include "stages/decoration/BaconHam_S2.h"

#include "app/SceneRegistry.h"

TAVOLETTE_REGISTER_SCENE(BaconHam_S2)

BaconHam_S2::BaconHam_S2() : PlateDecorationStage(tavolette::baconHamTable()) {}
std::shared_ptr<BaconHam_S2> BaconHam_S2::createScene() { return create(); }
std::shared_ptr<BaconHam_S2> BaconHam_S2::create() { return tavolette::createScene<BaconHam_S2>(); }
