/*
 * Gives EatingStage the bacon and ham's dish table row; the eating itself is run by that base.
 */
#include "stages/eating/BaconHam_S3.h"

#include "app/SceneRegistry.h"

TAVOLETTE_REGISTER_SCENE(BaconHam_S3)

BaconHam_S3::BaconHam_S3() : EatingStage(tavolette::baconHamTable()) {}
std::shared_ptr<BaconHam_S3> BaconHam_S3::createScene() { return create(); }
std::shared_ptr<BaconHam_S3> BaconHam_S3::create() { return tavolette::createScene<BaconHam_S3>(); }
