// Pancakes, second stage: the stove is switched on, the pan oiled, and four times a spoonful of batter is
// poured, fried, flipped with one spatula and lifted onto the growing stack with the other; then the stove
// is switched off and Next leads to the decoration.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "stages/common/StageScene.h"
#include "stages/common/StoveKit.h"

class Pancake_S2 : public StageScene {
public:
    Pancake_S2();
    static std::shared_ptr<Pancake_S2> createScene();
    static std::shared_ptr<Pancake_S2> create();
    bool init();
    std::string sceneName() const override { return "Pancake_S2"; }

    void BowlCome();
    void SpoonCome();
    void SpatulaCome();
    void Spatula2Come();
    void PlateCome();
    void PlatePanCakeVisible();
    void CheckCompletion();

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

protected:
    std::pair<eng::Node*, eng::Node*> hintTarget(int state) override;
    HintLine hintLine(int state) override;

private:
    // The full spoon waits to be carried to the pan.
    void promptBatter();
    void StoveOn();
    void StoveOff();
    void PourOil();
    void ScoopBatter();
    void PourBatter();
    void FlipPancake();
    void ServePancake();

    tavolette::StoveKit stove;
    eng::SpritePtr batterBowl, bowlBatter, batterBowlFront, panPancake;
    eng::SpritePtr batterSpoon, spoonBatter, flipSpatula, serveSpatula, spatulaPancake;
    std::array<eng::SpritePtr, 4> platePancakes;
    int pancakesDone = 0;
};
