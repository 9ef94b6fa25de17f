#include "stages/eating/Juice_S4.h"

#include "Action.h"
#include "Audio.h"
#include "Engine.h"
#include "ParticleEffect.h"
#include "app/Globals.h"
#include "app/SceneRegistry.h"
#include "app/SceneUtil.h"

using namespace eng;
using tavolette::named;
using tavolette::playEffect;
using tavolette::stopAllEffects;

TAVOLETTE_REGISTER_SCENE(Juice_S4)

namespace {

const char* const kSip = "UpdateProgress";

SpritePtr addChildSprite(Node* parent, const std::string& file, const std::string& name, Vec2 at) {
    auto s = named(Sprite::create(file), name);
    s->setPosition(at);
    parent->addChild(s, 0);
    return s;
}

}  // namespace

Juice_S4::Juice_S4() {
    values.background = "Decoration_bg.png";
    values.levelParticlePoint = {397, 437};
    values.levelParticleZ = 100000;
    values.nextEaseBackInOut = false;
    values.nextScene = "LevelScreen";
    values.adBeforeNext = Ad::Video;
}

std::shared_ptr<Juice_S4> Juice_S4::createScene() { return create(); }
std::shared_ptr<Juice_S4> Juice_S4::create() { return tavolette::createScene<Juice_S4>(); }

bool Juice_S4::init() {
    if (!initStage()) return false;
    SETTINGTOUCH = 1;

    watchCancelledTouches();

    drinkSignRays = addSprite("BT_tap-to-eat_rays.png", "drinkSignRays", design(383, 775), 10000);
    drinkSignRays->runAction(act::repeatForever(act::rotateBy(2.0f, 360)));
    if (ISIPHONE5) drinkSignRays->setScaleY(0.8f * scaleY);
    drinkSign = addSprite("BT_tap-to-drink.png", "drinkSign", design(383, 775), 10000);

    glassBack = addSprite("Juice3_GlassBack.png", "glassBack", design(384, 367), 12);
    glassBack->setOpacity(254);
    straw = addChildSprite(glassBack.get(), format("Juice3_use_2_%d.png", JSTRAW), "straw", {97, 175});

    juiceLevel = named(ProgressIndicator::create(Sprite::create(format("Juice3_Glass_%d.png", FRUITENO))), "juiceLevel");
    juiceLevel->setType(ProgressIndicator::Type::Bar);
    juiceLevel->setAnchorPoint({0.5f, 1});
    juiceLevel->setBarChangeRate({0, 1});
    juiceLevel->setMidpoint({0, 0});
    juiceLevel->setPercentage(85);
    juiceLevel->setPosition(77, 235);
    glassBack->addChild(juiceLevel, 0);

    glassFront = addChildSprite(glassBack.get(), "Juice3_GlassFront.png", "glassFront", {77, 115});
    sticker = addChildSprite(glassBack.get(), format("Juice3_use_1_%d.png", JSTICKER), "sticker", {77, 115});

    addNextButton();
    nextButton->setOpacity(254);
    return true;
}

bool Juice_S4::onTouchBegan(Touch* touch, Event*) {
    Vec2 at = touch->getLocation();
    if (nextButton->getBoundingBox().containsPoint(at) && nextButton->getOpacity() == 255) pressNext();
    // Holding the glass drinks; scheduling again while it runs changes nothing.
    if (glassBack->getBoundingBox().containsPoint(at))
        schedule([this](float dt) { UpdateProgress(dt); }, 0.1f, kSip);
    return true;
}

void Juice_S4::UpdateProgress(float) {
    if (juiceLevel->getPercentage() > 1) {
        juiceLevel->setPercentage(juiceLevel->getPercentage() - 1);
        if (!isDrinkSoundOn) {
            drinkSoundId = playEffect("Drink 2.mp3", true);
            isDrinkSoundOn = true;
        }
        return;
    }
    // The glass is empty.
    stopAllEffects();
    isDrinkSoundOn = false;
    LevelComplete();
    unschedule(kSip);
}

// Any finger lifted, also a second one while the first still holds the glass, stops the drinking.
void Juice_S4::onTouchEnded(Touch*, Event*) {
    unschedule(kSip);
    stopAllEffects();
    if (drinkSoundId) Engine::get().audio().stopEffect(drinkSoundId);
    isDrinkSoundOn = false;
}

void Juice_S4::LevelComplete() {
    playEffect("LevelComplete.mp3");
    levelParticle = named(ParticleEffect::create("LevelCompletionParticle.plist"), "levelParticle");
    levelParticle->setScale(scaleX, scaleY);
    levelParticle->setPosition(design(values.levelParticlePoint.x, values.levelParticlePoint.y));
    addChild(levelParticle, values.levelParticleZ);
    // Next becomes pressable only once it has arrived.
    nextButton->runAction(act::sequence({
        act::moveTo(2.0f, design(705, 860)),
        act::callBack([this] { nextButton->setOpacity(255); }),
    }));
}
