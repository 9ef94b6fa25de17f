// The settings overlay every stage carries at z 1000: a gear in the top-left corner that slides out the home
// and sound buttons, a more-apps button in the top-right corner, and the stage's back key (to the dish list).
// It never pauses the stage and never claims a touch; it only switches all input off for a moment while its
// own buttons animate.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "Geometry.h"
#include "Input.h"
#include "Node.h"

class SettingPanel : public eng::Layer {
public:
    static std::shared_ptr<SettingPanel> create();
    bool init();
    const char* typeName() const override { return "SettingPanel"; }

    // Input dispatch of the whole app (every touch and key) on / off.
    void TouchOn();
    void TouchOff();

    // The button actions, each run 0.5 s after its press.
    void redirectToHome();
    void soundOnOff();
    void MoreApp();

    void onKeyReleased(int code, eng::Event* event);
    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event);

    void onExit() override;

    float scaleX = 1, scaleY = 1, buttonScale = 1;
    eng::Size visibleSize;
    bool isWideScreen = false;
    bool isOpen = false;
    // [1] gear, [2] home, [3] sound, [4] more apps, [5] the gear's base; [0] is unused.
    std::array<eng::SpritePtr, 6> panelButtons;
    eng::Sprite* gearButton() const { return panelButtons[1].get(); }
    eng::Sprite* panelHomeButton() const { return panelButtons[2].get(); }
    eng::Sprite* panelSoundButton() const { return panelButtons[3].get(); }
    eng::Sprite* panelMoreAppsButton() const { return panelButtons[4].get(); }
    eng::Sprite* gearBase() const { return panelButtons[5].get(); }

private:
    // Design x at the top row (y = visible height - 60 * scaleY).
    eng::Vec2 topRow(float x) const { return {x * scaleX, visibleSize.height - 60 * scaleY}; }
    void pressAnimation(eng::Sprite* button);
    // Set while this panel holds the app's input off, so that leaving the scene never leaves it dead.
    bool holdsInput = false;
};
