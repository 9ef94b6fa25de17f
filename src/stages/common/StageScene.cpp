#include "stages/common/StageScene.h"

#include "Audio.h"
#include "app/CommonClass.h"
#include "app/SceneRegistry.h"
#include "stages/common/SettingPanel.h"

using namespace eng;
using tavolette::named;

namespace {
// Where a node lies, in the space of `into`'s parent (the hint hand's, normally the scene itself).
Vec2 positionFor(const Node* node, const Node* into) {
    Vec2 p = node->getPosition();
    if (const Node* parent = node->getParent()) p = parent->convertToWorldSpace(p);
    if (const Node* parent = into->getParent()) p = parent->convertToNodeSpace(p);
    return p;
}
}  // namespace

bool StageScene::initStage() {
    auto listener = TouchListenerOneByOne::create();
    listener->onTouchBegan = [this](Touch* t, Event* e) {
        carry.began(t);
        return onTouchBegan(t, e);
    };
    listener->onTouchMoved = [this](Touch* t, Event* e) {
        carry.moved(t);
        onTouchMoved(t, e);
    };
    listener->onTouchEnded = [this](Touch* t, Event* e) {
        carry.ended(t);
        onTouchEnded(t, e);
    };
    addEventListener(listener);
    auto cancelWatch = TouchListenerOneByOne::create();
    cancelWatch->onTouchBegan = [](Touch*, Event*) { return true; };
    cancelWatch->onTouchMoved = [](Touch*, Event*) {};
    cancelWatch->onTouchEnded = [](Touch*, Event*) {};
    cancelWatch->onTouchCancelled = [this](Touch* t, Event* e) {
        carry.ended(t);
        if (handCancelledTouches) onTouchEnded(t, e);
    };
    addEventListener(cancelWatch);

    readScale();

    settingPanel = SettingPanel::create();
    if (!settingPanel) return false;
    addChild(settingPanel, 1000, "settingPanel");

    background = addSprite(values.background, "background", visibleCentre(), 0);
    return true;
}

void StageScene::watchCancelledTouches() { handCancelledTouches = true; }

void StageScene::addNextButton() {
    nextButton = addSprite("Next.png", "nextButton", values.nextButtonPark, 100);
    nextButton->runAction(tavolette::pulseForever(scaleX, scaleY));
}

void StageScene::addHands() {
    if (values.hasTapHand) {
        tapHand = addSprite("hand.png", "tapHand", {2705, 510}, 500);
        tapHand->runAction(act::repeatForever(act::sequence({
            act::scaleTo(0.2f, scaleX, scaleY),
            act::scaleTo(0.2f, 0.9f * scaleX, 0.9f * scaleY),
            act::scaleTo(0.2f, scaleX, scaleY),
            act::scaleTo(0.2f, 0.9f * scaleX, 0.9f * scaleY),
            act::delay(0.3f),
        })));
    }
    hintHand = addSprite("hand.png", "hintHand", {12705, 510}, values.hintHandZ);
    hintHand->setScale(values.hintHandScale * scaleX, values.hintHandScale * scaleY);
}

void StageScene::ShowHint() {
    if (!hintHand) return;
    auto [source, target] = hintTarget(hintState);
    if (!source || !target) return;
    if (values.showHintStopsHand) hintHand->stopAllActions();
    // Both ends are taken now: an object that moves later does not drag the hint along.
    Vec2 from = positionFor(source, hintHand.get());
    Vec2 to = positionFor(target, hintHand.get());
    hintHand->runAction(act::repeatForever(
        act::sequence({act::moveTo(0, from), act::show(), act::moveTo(2.0f, to), act::hide()})));
}

void StageScene::HideHint() {
    if (!hintHand) return;
    hintHand->stopAllActions();
    hintHand->setVisible(false);
}

void StageScene::MoveHandIndication(Vec2 from, Vec2 to) {
    if (!hintHand) return;
    hintHand->stopAllActions();
    hintHand->runAction(act::repeatForever(act::sequence(
        {act::moveTo(0, from), act::moveTo(2.0f, to), act::hide(), act::moveTo(0, from), act::show()})));
}

void StageScene::ToolCompleteParticle() {
    tavolette::playEffect("particle.mp3");
    tavolette::playEffect(eng::format("Appri_%d.mp3", Engine::get().randomInt(1, 6)));
    // Each step gets its own burst; the earlier ones play out where they are.
    toolParticle = named(ParticleEffect::create("ToolCompleteParticle.plist"), "toolParticle");
    toolParticle->setScale(scaleX, scaleY);
    toolParticle->setPosition(design(values.praisePoint.x, values.praisePoint.y));
    addChild(toolParticle, 100);
}

void StageScene::LevelComplete() {
    if (!values.levelCompleteVoice.empty()) tavolette::playEffect(values.levelCompleteVoice);
    tavolette::playEffect("LevelComplete.mp3");
    levelParticle = named(ParticleEffect::create("LevelCompletionParticle.plist"), "levelParticle");
    levelParticle->setScale(scaleX, scaleY);
    levelParticle->setPosition(design(values.levelParticlePoint.x, values.levelParticlePoint.y));
    addChild(levelParticle, values.levelParticleZ);
    if (!nextButton) return;
    IntervalPtr fly = act::moveTo(2.0f, design(705, 860));
    if (values.nextEaseBackInOut) fly = act::easeBackInOut(fly);
    nextButton->runAction(fly);
}

void StageScene::ChangeScene() {
    // One press leaves once: a second bounce that ends after the first must not show the ad again.
    if (leavingStage) return;
    leavingStage = true;
    if (values.adBeforeNext == Ad::Full) CommonClass::showFullAd();
    else if (values.adBeforeNext == Ad::Video) CommonClass::showVideoAd();
    tavolette::replaceSceneWith(values.nextScene, 1.0f);
}

void StageScene::pressNext() {
    tavolette::playEffect("tap.mp3");
    pressBounce(nextButton.get(), [this] { ChangeScene(); });
}
