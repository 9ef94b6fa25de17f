/*
 * Builds the pancake decoration entirely from its dish table row, leaving the work to
 * PlateDecorationStage.
 */
#include "stages/decoration/Pancake_S3.h"

#include "app/SceneRegistry.h"

TAVOLETTE_REGISTER_SCENE(Pancake_S3)

Pancake_S3::Pancake_S3() : PlateDecorationStage(tavolette::pancakeTable()) {}
std::shared_ptr<Pancake_S3> Pancake_S3::createScene() { return create(); }
std::shared_ptr<Pancake_S3> Pancake_S3::create() { return tavolette::createScene<Pancake_S3>(); }
