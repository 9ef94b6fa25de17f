#include "stages/eating/Juice_S4.h"

#include "Action.h"
#include "Audio.h"
#include "Engine.h"
#include "FrameMarks.h"
#include "ParticleEffect.h"
#include "app/Globals.h"
#include "app/SceneRegistry.h"
#include "app/SceneUtil.h"

using namespace eng;
using tavolette::named;
using tavolette::playEffect;

TAVOLETTE_REGISTER_SCENE(Juice_S4)

namespace {

const char* const kSip = "UpdateProgress";
const char* const kSoundOut = "DrinkSoundOut";
constexpr int kSipsPerTouch = 5;              // every touch drinks at least half a second's worth
constexpr float kSoundCarriesOver = 0.4f;     // a pause this short between taps keeps the sound going
constexpr double kHoldLineEvery = 10;         // seconds between two reminders to hold the glass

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
    // A hand on the glass shows where to hold it, and says so unless the child is drinking already.
    delayThen(this, 1.0f, [this] {
        const bool started = juiceLevel->getPercentage() < 85;
        if (!started) holdLineAt = Engine::get().getTime();
        promptTap(started ? "" : "z_HoldGlass.mp3", glassBack.get());
    });
    return true;
}

bool Juice_S4::onTouchBegan(Touch* touch, Event*) {
    Vec2 at = touch->getLocation();
    touchNext(at);
    // Holding the glass drinks, and every touch on it drinks at least a few sips, so that tapping drinks too;
    // scheduling again while it runs changes nothing.
    if (glassBack->getBoundingBox().containsPoint(at)) {
        holding = true;
        sipsOwed += kSipsPerTouch;
        schedule([this](float dt) { UpdateProgress(dt); }, 0.1f, kSip);
    }
    return true;
}

void Juice_S4::UpdateProgress(float) {
    if (juiceLevel->getPercentage() > 1) {
        juiceLevel->setPercentage(juiceLevel->getPercentage() - 1);
        eng::markFrame("sip");  // the frame times count the sips' frames on their own
        unschedule(kSoundOut);  // drinking on: the sound carries over the pause
        if (!isDrinkSoundOn) {
            drinkSoundId = playEffect("Drink 2.mp3", true);
            isDrinkSoundOn = true;
        }
        if (sipsOwed > 0) --sipsOwed;
        if (!holding && sipsOwed == 0) PauseDrinking();
        return;
    }
    // The glass is empty.
    StopDrinkSound();
    sipsOwed = 0;
    LevelComplete();
    unschedule(kSip);
}

// Any finger lifted, also a second one while the first still holds the glass, ends the holding; the sips the
// touch still owes are drunk first. Only the drinking sound stops: the fanfare of the empty glass and the tap
// of Next play on.
void Juice_S4::onTouchEnded(Touch*, Event*) {
    if (!holding) return;
    holding = false;
    if (sipsOwed == 0) {
        PauseDrinking();
        return;
    }
    // Lifted before its sips were drunk, a tap: the glass says it would rather be held (not over another
    // voice, and not again for a while).
    auto& audio = Engine::get().audio();
    const double now = Engine::get().getTime();
    if (juiceLevel->getPercentage() > 1 && now - holdLineAt >= kHoldLineEvery && !audio.voiceSpeaking()) {
        holdLineAt = now;
        playEffect("z_HoldGlass.mp3");
    }
}

// Between two touches the level stays where it is; the sound goes on a moment in case the next tap is coming.
void Juice_S4::PauseDrinking() {
    unschedule(kSip);
    if (isDrinkSoundOn) scheduleOnce([this](float) { StopDrinkSound(); }, kSoundCarriesOver, kSoundOut);
}

void Juice_S4::StopDrinkSound() {
    unschedule(kSoundOut);
    if (isDrinkSoundOn && drinkSoundId) Engine::get().audio().stopEffect(drinkSoundId);
    isDrinkSoundOn = false;
}

void Juice_S4::LevelComplete() {
    celebrate();
    bringNextIn();
}
