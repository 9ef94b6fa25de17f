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

Juice_S4::Juice_S4() = default;

std::shared_ptr<Juice_S4> Juice_S4::createScene() { return create(); }
std::shared_ptr<Juice_S4> Juice_S4::create() { return tavolette::createScene<Juice_S4>(); }

bool Juice_S4::init() {
    if (!initEndStage()) return false;
    watchCancelledTouches();
    addSign("BT_tap-to-drink.png", "drinkSign", "drinkSignRays");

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

    addParkedNext();
    // A hand on the glass shows where to hold it (its spoken line comes with drinking by taps).
    delayThen(this, 1.0f, [this] { promptTap("", glassBack.get()); });
    return true;
}

bool Juice_S4::onTouchBegan(Touch* touch, Event*) {
    Vec2 at = touch->getLocation();
    touchNext(at);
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

// Any finger lifted, also a second one while the first still holds the glass, stops the drinking. Only the
// drinking sound stops: the fanfare of the empty glass and the tap of Next play on.
void Juice_S4::onTouchEnded(Touch*, Event*) {
    unschedule(kSip);
    if (drinkSoundId) Engine::get().audio().stopEffect(drinkSoundId);
    isDrinkSoundOn = false;
}

void Juice_S4::LevelComplete() {
    celebrate();
    bringNextIn();
}
