/*
 * Registers the scene and hands the egg toast's table to EatingStage, which runs the whole stage.
 */
#include "stages/eating/EggToast_S4.h"

#include "app/SceneRegistry.h"

TAVOLETTE_REGISTER_SCENE(EggToast_S4)

EggToast_S4::EggToast_S4() : EatingStage(tavolette::eggToastTable()) {}
std::shared_ptr<EggToast_S4> EggToast_S4::createScene() { return create(); }
std::shared_ptr<EggToast_S4> EggToast_S4::create() { return tavolette::createScene<EggToast_S4>(); }
