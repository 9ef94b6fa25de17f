// Eating. The bacon and ham, as the child dressed it, eaten bite by bite.
#pragma once

#include <memory>
#include <string>

#include "stages/eating/EatingStage.h"

class BaconHam_S3 : public EatingStage {
public:
    BaconHam_S3();
    static std::shared_ptr<BaconHam_S3> createScene();
    static std::shared_ptr<BaconHam_S3> create();
    std::string sceneName() const override { return "BaconHam_S3"; }
};
