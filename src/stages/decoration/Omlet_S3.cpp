/*
 * Passes the omelette's dish table row to PlateDecorationStage, from which the scene takes all its
 * behaviour.
 */
#include "stages/decoration/Omlet_S3.h"

#include "app/SceneRegistry.h"

TAVOLETTE_REGISTER_SCENE(Omlet_S3)

Omlet_S3::Omlet_S3() : PlateDecorationStage(tavolette::omeletteTable()) {}
std::shared_ptr<Omlet_S3> Omlet_S3::createScene() { return create(); }
std::shared_ptr<Omlet_S3> Omlet_S3::create() { return tavolette::createScene<Omlet_S3>(); }
