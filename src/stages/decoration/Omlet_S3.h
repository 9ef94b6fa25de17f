// Decoration. Omelette: a plate, a sauce, snacks, meat and vegetables for the omelette.
#pragma once

#include <memory>
#include <string>

#include "stages/decoration/PlateDecoration.h"

class Omlet_S3 : public PlateDecorationStage {
public:
    Omlet_S3();
    static std::shared_ptr<Omlet_S3> createScene();
    static std::shared_ptr<Omlet_S3> create();
    std::string sceneName() const override { return "Omlet_S3"; }
};
