// Decoration. Pancakes: a plate, a syrup and a fruit on the fried pancakes.
#pragma once

#include <memory>
#include <string>

#include "stages/decoration/PlateDecoration.h"

class Pancake_S3 : public PlateDecorationStage {
public:
    Pancake_S3();
    static std::shared_ptr<Pancake_S3> createScene();
    static std::shared_ptr<Pancake_S3> create();
    std::string sceneName() const override { return "Pancake_S3"; }
};
