// The last scene of a dish: the dressed dish rebuilt from its choices on the decoration table, under a sign
// with turning rays that tells the child what to do, and the Next button that flies in once the dish is
// finished and leads back to the dish list after the rewarded placement. The eating stage and the juice's
// drinking stage both stand on it.
#pragma once

#include <functional>
#include <string>

#include "stages/common/StageScene.h"

class DishEndStage : public StageScene {
protected:
    DishEndStage();

    // The opening of init shared by both: the skeleton, then the settings' buttons react again.
    bool initEndStage();
    // The sign and its rays at design (383, 775), z 10000; the rays turn once every 2.0 s. Neither reacts to
    // touches.
    void addSign(const std::string& sign, const std::string& signName, const std::string& raysName);
    // Next waits off screen at plain (2705, 860), pulsing, and cannot be pressed (254) until it has flown in.
    void addParkedNext();
    // "LevelComplete.mp3" and the completion particle at design (397, 437).
    void celebrate();
    // Next flies to design (705, 860) in 2.0 s, then can be pressed (255). `first`, when given, is Next's
    // first action, before its flight (the eating stage's end runs from there).
    void bringNextIn(std::function<void()> first = nullptr);
    // A touch on Next once it can be pressed: tap, bounce, then the way back to the dish list. The first press
    // is the only one: a second finger or a double tap leaves nothing twice.
    void touchNext(eng::Vec2 at);

    eng::SpritePtr sign, signRays;

private:
    bool nextPressed = false;
};
