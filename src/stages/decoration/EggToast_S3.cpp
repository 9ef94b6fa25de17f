/*
 * Hands the egg toast's row of the dish table to PlateDecorationStage, which builds and runs the
 * whole scene.
 */
#include "stages/decoration/EggToast_S3.h"

#include "app/SceneRegistry.h"

TAVOLETTE_REGISTER_SCENE(EggToast_S3)

EggToast_S3::EggToast_S3() : PlateDecorationStage(tavolette::eggToastTable()) {}
std::shared_ptr<EggToast_S3> EggToast_S3::createScene() { return create(); }
std::shared_ptr<EggToast_S3> EggToast_S3::create() { return tavolette::createScene<EggToast_S3>(); }
