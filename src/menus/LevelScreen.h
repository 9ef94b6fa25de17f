// The dish list: five big dish buttons on a strip that scrolls sideways, a home button back to the title
// screen and a more-apps button. A dish goes through the loading screen to its first stage.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "Input.h"
#include "Node.h"
#include "Widgets.h"
#include "app/Screen.h"

class LevelScreen : public tavolette::Screen {
public:
    static std::shared_ptr<LevelScreen> createScene();
    static std::shared_ptr<LevelScreen> create();
    bool init();
    std::string sceneName() const override { return "LevelScreen"; }

    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch*, eng::Event*) {}
    void onTouchEnded(eng::Touch*, eng::Event*) {}
    void onKeyReleased(int code, eng::Event* event);
    // The dish buttons' listener.
    void event(eng::ButtonWidget* sender, eng::TouchEventType type);

    void ChangeSceneLevel();
    void MoreApp();

private:
    eng::SpritePtr background;
    std::shared_ptr<eng::ScrollView> dishList;
    // [k] is dish k (1 juice .. 5 bacon and ham); [0] is unused.
    std::array<std::shared_ptr<eng::ButtonWidget>, 6> dishButtons;
    eng::SpritePtr moreAppsButton, homeButton;
    // A dish or the home button has been pressed: the screen is on its way out, and a second press (a double
    // tap, another finger) must not show a second ad or open a second scene.
    bool leaving = false;
};
