// Eating. The omelette, with its meat and vegetables on it and its sauce and snacks beside it, as the child dressed it, eaten bite by bite.
#pragma once

#include <memory>
#include <string>

#include "stages/eating/EatingStage.h"

class Omlet_S4 : public EatingStage {
public:
    Omlet_S4();
    static std::shared_ptr<Omlet_S4> createScene();
    static std::shared_ptr<Omlet_S4> create();
    std::string sceneName() const override { return "Omlet_S4"; }
};
