/*
 * Supplies the closing steps that a dish's last scene calls in its own order: the sign, the parked
 * Next button, the celebration and Next's flight. Next's opacity doubles as its lock, 254 while
 * parked or flying and 255 once it has landed, and touchNext reads nothing else to tell whether it
 * is ready.
 */
#include "stages/eating/DishEndStage.h"

#include <vector>

#include "Action.h"
#include "app/Globals.h"
#include "app/SceneRegistry.h"

using namespace eng;
using tavolette::named;
using tavolette::playEffect;

DishEndStage::DishEndStage()
    : StageScene({
          .background = "Decoration_bg.png",
          .nextScene = "LevelScreen",
          .adBeforeNext = Ad::Video,
      }) {}

bool DishEndStage::initEndStage() {
    if (!initStage()) return false;
    SETTINGTOUCH = 1;
    return true;
}

void DishEndStage::addSign(const std::string& file, const std::string& signName, const std::string& raysName) {
    signRays = addSprite("BT_tap-to-eat_rays.png", raysName, design(383, 775), 10000);
    signRays->runAction(act::repeatForever(act::rotateBy(2.0f, 360)));
    if (ISIPHONE5) signRays->setScaleY(0.8f * scaleY);
    sign = addSprite(file, signName, design(383, 775), 10000);
}

void DishEndStage::addParkedNext() {
    addNextButton();
    nextButton->setOpacity(254);
}

void DishEndStage::celebrate() {
    playEffect("LevelComplete.mp3");
    levelParticle = named(ParticleEffect::create("LevelCompletionParticle.plist"), "levelParticle");
    levelParticle->setScale(scaleX, scaleY);
    levelParticle->setPosition(design(values.levelParticlePoint.x, values.levelParticlePoint.y));
    // Over the dish, under the settings overlay (1000): the confetti never hides the gear.
    addChild(levelParticle, 900);
}

// Needs addParkedNext to have run, since the steps are played by nextButton itself. An empty
// `first` is left out of the sequence.
void DishEndStage::bringNextIn(std::function<void()> first) {
    std::vector<ActionPtr> steps;
    if (first) steps.push_back(act::callBack(std::move(first)));
    steps.push_back(act::moveTo(2.0f, design(705, 860)));
    steps.push_back(act::callBack([this] {
        nextButton->setOpacity(255);
        promptTap("z_TapNext.mp3", nextButton.get());
    }));
    nextButton->runAction(act::sequence(steps));
}

void DishEndStage::touchNext(Vec2 at) {
    if (nextPressed || nextButton->getOpacity() != 255 || !nextButton->getBoundingBox().containsPoint(at)) return;
    // Latches only if the next scene exists; otherwise the press still runs, and Next can be
    // pressed again.
    nextPressed = tavolette::sceneExists(values.nextScene);
    pressNext();
}
