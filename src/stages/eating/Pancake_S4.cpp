/*
 * Registers the scene and passes the pancakes' table to EatingStage, where the eating itself is
 * done.
 */
#include "stages/eating/Pancake_S4.h"

#include "app/SceneRegistry.h"

TAVOLETTE_REGISTER_SCENE(Pancake_S4)

Pancake_S4::Pancake_S4() : EatingStage(tavolette::pancakeTable()) {}
std::shared_ptr<Pancake_S4> Pancake_S4::createScene() { return create(); }
std::shared_ptr<Pancake_S4> Pancake_S4::create() { return tavolette::createScene<Pancake_S4>(); }
