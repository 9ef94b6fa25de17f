// Decoration. Bacon and ham: a plate, a sauce and snacks; no ad on the way out.
#pragma once

#include <memory>
#include <string>

#include "stages/decoration/PlateDecoration.h"

class BaconHam_S2 : public PlateDecorationStage {
public:
    BaconHam_S2();
    static std::shared_ptr<BaconHam_S2> createScene();
    static std::shared_ptr<BaconHam_S2> create();
    std::string sceneName() const override { return "BaconHam_S2"; }
};
