// Omelette, second stage: on the pancakes' stove and pan the stove is switched on, the pan oiled, the whisked
// eggs poured in from their bowl and fried, the omelette flipped with one spatula and lifted onto the plate
// with the other; then the stove is switched off and Next leads to the decoration.
#pragma once

#include <memory>
#include <string>

#include "stages/common/StageScene.h"
#include "stages/common/StoveKit.h"

class Omlet_S2 : public StageScene {
public:
    Omlet_S2();
    static std::shared_ptr<Omlet_S2> createScene();
    static std::shared_ptr<Omlet_S2> create();
    bool init();
    std::string sceneName() const override { return "Omlet_S2"; }

    void BowlCome();
    void SpatulaCome();
    void Spatula2Come();
    void PlateCome();

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

protected:
    std::pair<eng::Node*, eng::Node*> hintTarget(int state) override;
    HintLine hintLine(int state) override;

private:
    void StoveOn();
    void StoveOff();
    void PourOil();
    void PourEggs();
    void FlipOmelette();
    void ServeOmelette();

    tavolette::StoveKit stove;
    eng::SpritePtr eggBowl, bowlEggMix, eggBowlFront, pourStream, panOmelette;
    eng::SpritePtr flipSpatula, serveSpatula, spatulaOmelette, plateOmelette;
};
