// Egg toast, first stage: two slices of bread come on a plate; each is laid on the work place, a round mould
// presses a hole into it (the cut-out disc is carried away) and the holed slice goes onto a second plate.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "stages/common/StageScene.h"

class EggToast_S1 : public StageScene {
public:
    EggToast_S1();
    static std::shared_ptr<EggToast_S1> createScene();
    static std::shared_ptr<EggToast_S1> create();
    bool init();
    std::string sceneName() const override { return "EggToast_S1"; }

    // The mould comes in from the right; the ready plate from the right (the second time it is already there).
    void MauldCome();
    void ReadyPlateCome();

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

protected:
    std::pair<eng::Node*, eng::Node*> hintTarget(int state) override;
    HintLine hintLine(int state) override;

private:
    // A slice carried off the plate touched the work place.
    void SliceOnWorkPlace(eng::Sprite* slice);
    // The mould reached the slice: it presses twice and leaves, the disc slides away.
    void CutBread();
    // The holed slice reached the ready plate.
    void DeliverBread();

    eng::SpritePtr breadPlate, plateBreadLeft, plateBreadRight;
    eng::SpritePtr workBread, breadCutout, mould;
    eng::SpritePtr readyPlate, readyBreadLeft, readyBreadRight;
    eng::SpritePtr touchProbe;

    int breadsDone = 0;
};
