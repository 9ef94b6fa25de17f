// Eating. Pancakes, as the child dressed it, eaten bite by bite.
#pragma once

#include <memory>
#include <string>

#include "stages/eating/EatingStage.h"

class Pancake_S4 : public EatingStage {
public:
    Pancake_S4();
    static std::shared_ptr<Pancake_S4> createScene();
    static std::shared_ptr<Pancake_S4> create();
    std::string sceneName() const override { return "Pancake_S4"; }
};
