// The title screen: the title board drops in and wobbles, the dishes slide onto the table, a voice welcomes the
// player; play leads to the dish list, and there are more games, rate, share and a sound switch. The back key
// ends the app.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Input.h"
#include "Node.h"
#include "ParticleEffect.h"
#include "app/Screen.h"

class MainScreen : public tavolette::Screen {
public:
    static std::shared_ptr<MainScreen> createScene();
    static std::shared_ptr<MainScreen> create();
    bool init();
    std::string sceneName() const override { return "MainScreen"; }

    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch*, eng::Event*) {}
    void onTouchEnded(eng::Touch*, eng::Event*) {}
    void onKeyReleased(int code, eng::Event* event);

    void RepeatAction();
    void ChangeScene();
    void MoreGameClick();
    void RateUsLink();

private:
    eng::SpritePtr background, titleBoard, titleText, titleEggRight, titleEggLeft;
    eng::SpritePtr moreGamesIcon, moreGamesLabel, playButton, playButtonTop;
    eng::SpritePtr soundButton, rateButton, shareButton;
    eng::SpritePtr foodRight, foodCentre, foodLeft, foodFarLeft;
    std::shared_ptr<eng::ParticleEffect> playSparkle, fireParticle;
};
