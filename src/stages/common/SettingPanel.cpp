#include "stages/common/SettingPanel.h"

#include "Action.h"
#include "Audio.h"
#include "Engine.h"
#include "app/CommonClass.h"
#include "app/Globals.h"
#include "app/GrownUpGate.h"
#include "app/SceneRegistry.h"
#include "app/SceneUtil.h"
#include "app/Settings.h"

using namespace eng;

std::shared_ptr<SettingPanel> SettingPanel::create() {
    auto panel = std::make_shared<SettingPanel>();
    if (!panel->init()) return nullptr;
    return panel;
}

bool SettingPanel::init() {
    auto keys = KeyListener::create();
    keys->onKeyReleased = [this](int code, Event* e) { onKeyReleased(code, e); };
    addEventListener(keys);

    visibleSize = Engine::get().getVisibleSize();
    isWideScreen = visibleSize.width >= visibleSize.height;
    scaleX = visibleSize.width / 768;
    scaleY = visibleSize.height / 1024;
    buttonScale = (scaleX + scaleY) / 2;

    // z-orders 6..2: the gear lies on top of home and sound while they are tucked under it.
    const int z[6] = {0, 6, 5, 4, 3, 2};
    for (int k = 1; k <= 5; ++k) {
        auto button = tavolette::named(Sprite::create(eng::format("setting_%d.png", k)), "panelButtons", k);
        button->setScale(buttonScale);
        button->setPosition(k == 4 ? Vec2{visibleSize.width - 60 * scaleX, visibleSize.height - 60 * scaleY}
                                   : topRow(60));
        addChild(button, z[k]);
        panelButtons[k] = button;
    }
    panelSoundButton()->setTexture(isMusic ? "setting_3.png" : "setting_3_1.png");

    // All at once: the panel looks at every touch but claims none, so the stage below gets it as well.
    auto touches = TouchListenerAllAtOnce::create();
    touches->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) { onTouchesBegan(t, e); };
    touches->onTouchesMoved = [](const std::vector<Touch*>&, Event*) {};
    touches->onTouchesEnded = [](const std::vector<Touch*>&, Event*) {};
    touches->onTouchesCancelled = [](const std::vector<Touch*>&, Event*) {};
    addEventListener(touches);

    TouchOn();
    return true;
}

void SettingPanel::TouchOn() {
    holdsInput = false;
    Engine::get().setInputEnabled(true);
}

void SettingPanel::TouchOff() {
    holdsInput = true;
    Engine::get().setInputEnabled(false);
}

void SettingPanel::onExit() {
    // A stage discarded while one of the panel's lock-outs is pending must not take the app's input with it.
    if (holdsInput) TouchOn();
    Layer::onExit();
}

void SettingPanel::pressAnimation(Sprite* button) {
    float s1 = isWideScreen ? 0.65f * scaleY : scaleY;
    float s2 = isWideScreen ? 0.7f * scaleY : scaleY;
    button->runAction(act::sequence({act::scaleTo(0.2f, 0.95f * scaleX, s1), act::scaleTo(0.2f, scaleX, s2),
                                     act::scaleTo(0.2f, buttonScale)}));
}

void SettingPanel::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    if (touches.empty()) return;
    Vec2 at = convertToNodeSpace(touches.front()->getLocation());
    // Every button is tested in turn; a button that is still moving ignores the touch. That is what keeps the
    // home and sound buttons tucked under the gear from being pressed with it: the gear's tap sets them moving
    // before their turn comes.
    for (int k = 1; k <= 4; ++k) {
        Sprite* button = panelButtons[k].get();
        if (!button->getBoundingBox().containsPoint(at) || button->getNumberOfRunningActions() != 0 || !SETTINGTOUCH)
            continue;
        if ((k == 2 || k == 3) && !isOpen) continue;
        tavolette::playEffect("tap.mp3");
        switch (k) {
            case 1: {
                TouchOff();
                scheduleOnce([this](float) { TouchOn(); }, 0.6f, "TouchOn");
                if (!isOpen) {
                    gearButton()->setTexture("setting_1_1.png");
                    isOpen = true;
                    panelSoundButton()->stopAllActions();
                    panelSoundButton()->setScale(buttonScale);
                    gearButton()->runAction(act::moveTo(0.5f, topRow(60)));
                    panelHomeButton()->runAction(act::moveTo(0.5f, topRow(180)));
                    panelSoundButton()->runAction(act::moveTo(0.5f, topRow(300)));
                } else {
                    gearButton()->setTexture("setting_1.png");
                    isOpen = false;
                    for (int j = 1; j <= 3; ++j) panelButtons[j]->runAction(act::moveTo(0.5f, topRow(60)));
                }
                break;
            }
            case 2:
                TouchOff();
                pressAnimation(button);
                scheduleOnce([this](float) { redirectToHome(); }, 0.5f, "redirectToHome");
                break;
            case 3:
                TouchOff();
                pressAnimation(button);
                scheduleOnce([this](float) { soundOnOff(); }, 0.5f, "soundOnOff");
                break;
            case 4:
                pressAnimation(button);
                scheduleOnce([this](float) { MoreApp(); }, 0.5f, "MoreApp");
                break;
        }
    }
}

void SettingPanel::redirectToHome() {
    TouchOn();
    tavolette::silenceScene(getParent());
    CommonClass::showVideoAd();
    tavolette::replaceSceneWith("LevelScreen", 1.0f);
}

void SettingPanel::soundOnOff() {
    TouchOn();
    auto& audio = Engine::get().audio();
    if (isMusic) {
        isMusic = 0;
        panelSoundButton()->setTexture("setting_3_1.png");
        audio.setEffectsVolume(0);
        audio.setBackgroundMusicVolume(0);
    } else {
        isMusic = 1;
        panelSoundButton()->setTexture("setting_3.png");
        audio.setEffectsVolume(1.0f);
        // Back on from inside a dish, the music comes in quieter than from the title screen.
        audio.setBackgroundMusicVolume(0.4f);
    }
}

void SettingPanel::MoreApp() {
    TouchOn();
    tavolette::openURLForGrownUps(tavolette::settings().developerUrl);
}

void SettingPanel::onKeyReleased(int code, Event*) {
    if (code != KEY_BACK) return;
    unscheduleAllCallbacks();
    tavolette::silenceScene(getParent());
    // The back key leaves even while the photo card has the panel's buttons switched off.
    tavolette::replaceSceneWith("LevelScreen", 0.5f);
}
