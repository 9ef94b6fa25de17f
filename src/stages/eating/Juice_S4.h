// Juice, last stage: the decorated glass, rebuilt from the juice choices, is drunk by holding a finger on it.
// When it is empty the Next button comes in and leads back to the dish list.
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
    // One sip; scheduled every 0.1 s while a finger holds the glass.
    void UpdateProgress(float dt);
    void LevelComplete() override;

private:
    eng::SpritePtr glassBack, straw, glassFront, sticker;
    std::shared_ptr<eng::ProgressIndicator> juiceLevel;
    unsigned drinkSoundId = 0;
    bool isDrinkSoundOn = false;
};
