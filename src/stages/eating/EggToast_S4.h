// Eating. The egg toast, as the child dressed it, eaten bite by bite.
#pragma once

#include <memory>
#include <string>

#include "stages/eating/EatingStage.h"

class EggToast_S4 : public EatingStage {
public:
    EggToast_S4();
    static std::shared_ptr<EggToast_S4> createScene();
    static std::shared_ptr<EggToast_S4> create();
    std::string sceneName() const override { return "EggToast_S4"; }
};
