/*
 * Registers the scene and gives EatingStage the omelette's table; the behaviour is all inherited.
 */
#include "stages/eating/Omlet_S4.h"

#include "app/SceneRegistry.h"

TAVOLETTE_REGISTER_SCENE(Omlet_S4)

Omlet_S4::Omlet_S4() : EatingStage(tavolette::omeletteTable()) {}
std::shared_ptr<Omlet_S4> Omlet_S4::createScene() { return create(); }
std::shared_ptr<Omlet_S4> Omlet_S4::create() { return tavolette::createScene<Omlet_S4>(); }
