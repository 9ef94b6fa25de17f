// Juice, last stage: the decorated glass, rebuilt from the juice choices, is drunk by holding a finger on it,
// or by tapping it: every touch drinks at least a sip of half a second. When it is empty the Next button comes
// in and leads back to the dish list.
#pragma once

#include <memory>
#include <string>

#include "ProgressIndicator.h"
#include "stages/eating/DishEndStage.h"

class Juice_S4 : public DishEndStage {
public:
    Juice_S4();
    static std::shared_ptr<Juice_S4> createScene();
    static std::shared_ptr<Juice_S4> create();
    bool init();
    std::string sceneName() const override { return "Juice_S4"; }

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    // One sip; scheduled every 0.1 s while a finger holds the glass and until a touch's own sips are drunk.
    void UpdateProgress(float dt);
    void LevelComplete() override;

private:
    eng::SpritePtr glassBack, straw, glassFront, sticker;
    std::shared_ptr<eng::ProgressIndicator> juiceLevel;
    void PauseDrinking();
    void StopDrinkSound();

    unsigned drinkSoundId = 0;
    bool isDrinkSoundOn = false;
    bool holding = false;  // a finger that landed on the glass is still down
    int sipsOwed = 0;      // what the touches so far still have to drink, in sips
    double holdLineAt = -1e9;  // when the glass last said to hold it
};
