#include "menus/LevelScreen.h"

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
using tavolette::named;
using tavolette::playEffect;

TAVOLETTE_REGISTER_SCENE(LevelScreen)

std::shared_ptr<LevelScreen> LevelScreen::createScene() { return create(); }
std::shared_ptr<LevelScreen> LevelScreen::create() { return tavolette::createScene<LevelScreen>(); }

namespace {
constexpr float kStripWidth = 5 * 768;   // the inner container: one screen width per dish
constexpr float kStripHeight = 575;
constexpr float kButtonY = kStripHeight / 2;
// Dish k's place on the strip: dish 1 at the far right, dish 5 at the left end, one screen apart.
constexpr float dishX(int k) { return kStripWidth - 384 - 15 - 768 * (k - 1); }
}  // namespace

bool LevelScreen::init() {
    // The photo card of a decoration stage switches the settings panel's buttons off, and leaving the card
    // through its menu button never switches them on again. Coming back to the dish list is a fresh start, so
    // the flag is restored here: otherwise the gear would stay dead through the whole of the next dish.
    SETTINGTOUCH = 1;

    tavolette::listenToTouchesAndKeys(this);

    readScale();
    background = addSprite("LevelScreen_bg.png", "background", visibleCentre(), 0);

    dishList = named(ScrollView::create(), "dishList");
    dishList->setAnchorPoint({0, 0});
    dishList->setPosition(0 * scaleX, 198 * scaleY);
    dishList->setContentSize({768, kStripHeight});
    dishList->setScale(scaleX, scaleY);
    dishList->setDirection(ScrollView::Direction::Horizontal);
    dishList->setBounceEnabled(true);
    dishList->setTouchEnabled(true);
    dishList->setScrollBarEnabled(false);
    dishList->setInnerContainerSize({kStripWidth, kStripHeight});
    dishList->setInnerContainerPosition({0, 0});  // the left end: bacon and ham faces the player first
    addChild(dishList, 4);

    for (int k = 1; k <= 5; ++k) {
        auto button = named(ButtonWidget::create(eng::format("LevelScreen_%d.png", k)), "dishButtons", k);
        button->setPosition(dishX(k), kButtonY);
        button->addTouchEventListener([this](ButtonWidget* sender, TouchEventType type) { event(sender, type); });
        dishList->addChild(button, 4);
        dishButtons[k] = button;
    }

    moreAppsButton = named(Sprite::create("setting_4.png"), "moreAppsButton");
    moreAppsButton->setScale(scaleX, scaleY);
    moreAppsButton->setPosition(678 * scaleX, 964 * scaleY);
    addChild(moreAppsButton, 3);
    moreAppsButton->runAction(act::repeatForever(act::sequence(
        {act::rotateBy(2.0f, -5), act::rotateBy(2.0f, 5), act::rotateBy(2.0f, 5), act::rotateBy(2.0f, -5)})));

    homeButton = named(Sprite::create("setting_2.png"), "homeButton");
    homeButton->setScale(scaleX, scaleY);
    homeButton->setPosition(92 * scaleX, 964 * scaleY);
    addChild(homeButton, 2);

    // Entrance: the whole strip runs four and a half screens to the left, showing every dish, and comes back.
    // The list stays scrollable meanwhile.
    for (int k = 1; k <= 5; ++k) {
        dishButtons[k]->runAction(act::sequence({act::moveTo(2.0f, {dishX(k) - 3456, kButtonY}),
                                                 act::moveTo(2.0f, {dishX(k), kButtonY})}));
    }
    return true;
}

void LevelScreen::event(ButtonWidget* sender, TouchEventType type) {
    // A dish is chosen on release inside its button; a drag of the strip cancels the button instead.
    if (type != TouchEventType::Ended) return;
    int dish = 0;
    for (int k = 1; k <= 5; ++k)
        if (dishButtons[k].get() == sender) dish = k;
    if (dish == 0 || leaving) return;
    leaving = true;
    LEVELNO = dish;
    playEffect("tap.mp3");
    playEffect(eng::format("z_L%d.mp3", dish));
    runAction(act::sequence({act::delay(0.2f), act::callBack([this] { ChangeSceneLevel(); })}));
}

bool LevelScreen::onTouchBegan(Touch* touch, Event*) {
    Vec2 at = touch->getLocation();
    if (moreAppsButton->getOpacity() == 255 && moreAppsButton->getBoundingBox().containsPoint(at)) {
        playEffect("tap.mp3");
        pressBounce(moreAppsButton.get(), [this] { MoreApp(); });
    }
    if (!leaving && homeButton->getOpacity() == 255 && homeButton->getBoundingBox().containsPoint(at)) {
        leaving = true;
        homeButton->setOpacity(254);  // pressed once for good
        LEVELNO = 0;
        playEffect("tap.mp3");
        pressBounce(homeButton.get(), [this] { ChangeSceneLevel(); });
    }
    return true;
}

void LevelScreen::ChangeSceneLevel() {
    CommonClass::showFullAd();
    tavolette::replaceSceneWith("Loading", 1.0f);
}

void LevelScreen::MoreApp() { tavolette::openURLForGrownUps(tavolette::settings().developerUrl); }

void LevelScreen::onKeyReleased(int code, Event*) {
    if (code != KEY_BACK) return;
    tavolette::stopAllEffects();
    unscheduleAllCallbacks();
    // Straight back to the title screen: no fade, no ad.
    tavolette::replaceSceneWith("MainScreen", 0);
}
