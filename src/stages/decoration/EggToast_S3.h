// Decoration. Egg toast: a plate, a sauce and snacks beside the toast.
#pragma once

#include <memory>
#include <string>

#include "stages/decoration/PlateDecoration.h"

class EggToast_S3 : public PlateDecorationStage {
public:
    EggToast_S3();
    static std::shared_ptr<EggToast_S3> createScene();
    static std::shared_ptr<EggToast_S3> create();
    std::string sceneName() const override { return "EggToast_S3"; }
};
