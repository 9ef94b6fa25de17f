/*
 * Builds the stove, pan and oil sprites in a stage's scene and runs the entrances, the switch and
 * the pour as timed action sequences. build comes first, because it stores the scene and the two
 * scales the rest relies on. A finished sequence hands control back to the stage through a
 * callback, and opacity doubles as the state of the knob, the bottle and the tools. The sequences
 * capture this, so the kit must still exist while they run.
 */
#include "stages/common/StoveKit.h"

#include "Action.h"
#include "app/SceneUtil.h"

using namespace eng;

namespace tavolette {

namespace {
const Vec2 kParked{10000, 10000};  // plain: where a hand waits out of sight
}

void StoveKit::build(Node* parent, float scaleX, float scaleY, StoveValues v) {
    scene = parent;
    // Stored before the first sprite is placed, because design multiplies by them: at scales of
    // 0.5, design(64, 137) gives (32, 68.5).
    sx = scaleX;
    sy = scaleY;
    values = v;

    stoveWire = addScaledSprite(scene, "Omlet2_stove_wire.png", "stoveWire", design(64, 137), 0, sx, sy);
    stove = addScaledSprite(scene, "Omlet2_stove1.png", "stove", design(399, 349), 10, sx, sy);
    // As a child of the stove the knob is placed in the stove's own space, which is why knobAt
    // converts the touch before testing it.
    stoveKnob = addChildSprite(stove.get(), "Omlet2_stove_btn_off.png", "stoveKnob", {165, 67}, 0);
    stoveKnob->setOpacity(254);
    stoveFlame = named(ParticleEffect::create("StoveFlame.plist"), "stoveFlame");
    stoveFlame->setScale(0.8f * sx, 0.8f * sy);
    stoveFlame->setPosition(design(399, 366));
    stoveFlame->setVisible(false);
    scene->addChild(stoveFlame, 10);
    stoveGlow = addScaledSprite(scene, "Omlet2_stove2.png", "stoveGlow", design(399, 349), 10, sx, sy);
    stoveGlow->setVisible(false);
    stoveTop = addScaledSprite(scene, "Omlet2_stove3.png", "stoveTop", design(399, 349), 10, sx, sy);
    // The pan's drop zone is an enlarged invisible sprite behind the background: only its box counts.
    panZone = addScaledSprite(scene, "CloseNormal.png", "panZone", design(391, 455), -10, values.panZoneScale * sx,
                              values.panZoneScale * sy);
    panBack = addScaledSprite(scene, "Omlet2_pan_back.png", "panBack", design(-790, 447), 10, sx, sy);
    panFront = addScaledSprite(scene, "Omlet2_pan_frant.png", "panFront", design(-790, 447), 20, sx, sy);
}

// A panOilZ between the pan's halves, such as 12 between 10 and 20, puts the oil inside the pan.
void StoveKit::addOil(int panOilZ) {
    oilBottle = addScaledSprite(scene, "Omlet2_oil_bottle_shadow.png", "oilBottle", design(2581, 698), 20, sx, sy);
    oilBottle->setOpacity(254);
    oilStream = addChildSprite(oilBottle.get(), "Omlet2_oil_plist_1.png", "oilStream", {31, 176}, 20);
    // The stream turns with its parent bottle, which pourOil tips to -135, so 135 - 135 = 0 leaves
    // it unrotated in the scene while it pours.
    oilStream->setRotation(135);
    oilStream->setAnchorPoint({1, 1});
    // Scale 0 hides the stream while its frame animation runs on; pourOil then only has to grow
    // and shrink it.
    oilStream->setScale(0);
    oilStream->runAction(act::repeatForever(act::frameAnimation({"Omlet2_oil_plist_1.png", "Omlet2_oil_plist_2.png"}, 0.1f)));
    panOil = addScaledSprite(scene, "Omlet2_pan_oil.png", "panOil", design(397, 437), panOilZ, sx, sy);
    panOil->setScale(0);
}

// The kit itself only hides the bubbles again, in switchOff; showing them is left to the stage.
void StoveKit::addBubbles() {
    bubbles = named(ParticleEffect::create("bubbles.plist"), "bubbles");
    bubbles->setScale(0.9f * sx, 0.9f * sy);
    bubbles->setPosition(design(397, 437));
    bubbles->setVisible(false);
    scene->addChild(bubbles, 100);
}

// The kit keeps no pointer to the spatula, so the caller holds the result and passes it to
// toolCome, which raises its opacity to 255.
SpritePtr StoveKit::addSpatula(const std::string& name, float rotation) {
    auto spatula = addScaledSprite(scene, "Omlet2_spoon.png", name, design(2581, 698), 20, sx, sy);
    spatula->setOpacity(254);
    spatula->setRotation(rotation);
    return spatula;
}

SpritePtr StoveKit::addServingPlate() {
    servingPlate = addScaledSprite(scene, "Omlet3_plate.png", "servingPlate", design(2581, 698), 10, 0.45f * sx,
                                   0.45f * sy);
    return servingPlate;
}

void StoveKit::startPanEntrance(Node* tapHand) {
    const Vec2 landed = design(290, 447);
    std::vector<ActionPtr> back{act::delay(0.6f), act::easeBackInOut(act::moveTo(2.0f, landed))};
    // With a knobReadyDelay of 0.2 the knob is ready at 0.6 + 2.0 + 0.2 = 2.8 s.
    if (values.knobReadyDelay > 0) back.push_back(act::delay(values.knobReadyDelay));
    back.push_back(act::callBack([this] {
        // Without this check, a stove that is already on would have its knob set back to 255 and
        // accept another switch-on.
        if (on) return;
        stoveKnob->setOpacity(255);
        if (onKnobReady) onKnobReady(255);
    }));
    panBack->runAction(act::sequence(std::move(back)));
    // The front half repeats the back half's delay and slide exactly, so the two move as one pan.
    panFront->runAction(act::sequence({act::delay(0.6f), act::easeBackInOut(act::moveTo(2.0f, landed))}));
    delayThen(panBack.get(), values.panArrivalSound, [] { playEffect("pick_up_item.mp3"); });
    if (!tapHand) return;
    // A child who has already switched the stove on needs no hand pointing at the switch.
    delayThen(tapHand, values.tapHandAtKnob, [this, tapHand] {
        if (!on) tapHand->setPosition(design(450, 246));
    });
}

// The opacity must match exactly, so one tap cannot pass for both switching on and switching off.
// Before build has run the answer is false.
bool StoveKit::knobAt(Vec2 touch, int opacity) const {
    if (!stove || !stoveKnob || stoveKnob->getOpacity() != opacity) return false;
    return stoveKnob->getBoundingBox().containsPoint(stove->convertToNodeSpace(touch));
}

void StoveKit::switchOn(Node* tapHand) {
    on = true;
    playEffect("pick_up_tool.mp3");
    stoveKnob->setTexture("Omlet2_stove_btn_on.png");
    // Leaving 255 makes a second tap fail knobAt(touch, 255), so the stove is switched on once.
    stoveKnob->setOpacity(254);
    stoveGlow->setVisible(true);
    stoveFlame->setVisible(true);
    if (tapHand) tapHand->setPosition(kParked);
}

void StoveKit::allowSwitchOff(Node* tapHand) {
    if (tapHand) tapHand->setPosition(design(450, 246));
    // Set before onKnobReady runs, so a listener that looks at the knob finds it already in its
    // new state. The stove still counts as on until switchOff.
    stoveKnob->setOpacity(253);
    if (onKnobReady) onKnobReady(253);
}

void StoveKit::switchOff(Node* tapHand) {
    on = false;
    playEffect("pick_up_tool.mp3");
    stoveKnob->setTexture("Omlet2_stove_btn_off.png");
    stoveKnob->setOpacity(254);
    stoveGlow->setVisible(false);
    stoveFlame->setVisible(false);
    // Null in a stage that never called addBubbles.
    if (bubbles) bubbles->setVisible(false);
    if (tapHand) tapHand->setPosition(kParked);
}

// The bottle is ready after 0.3 + 2.0 + 0.2 = 2.5 s, and its opacity is 255 before ready runs. A
// negative sound plays no pick-up effect.
void StoveKit::oilCome(float sound, std::function<void()> ready) {
    oilBottle->runAction(act::sequence({
        act::delay(0.3f),
        act::easeBackInOut(act::moveTo(2.0f, design(581, 698))),
        act::delay(0.2f),
        act::callBack([this, ready = std::move(ready)] {
            oilBottle->setOpacity(255);
            playEffect("Add oil to pan.mp3");
            if (ready) ready();
        }),
    }));
    if (sound >= 0) delayThen(oilBottle.get(), sound, [] { playEffect("pick_up_item.mp3"); });
}

void StoveKit::pourOil(Vec2 bottleAt, bool loopSound, std::function<void()> bottleGone, std::function<void()> spread) {
    // The pour's end stops its own loop, not the praise that came while it poured.
    auto pourId = std::make_shared<unsigned>(0);
    // The bottle tips by 0.3 s, pours until 5.3 s, is upright at 5.6 s and gone at 7.6 s. The
    // place bottleAt is used as given, without design's scaling.
    oilBottle->runAction(act::sequence({
        act::place(bottleAt),
        act::rotateTo(0.3f, -135),
        act::callBack([loopSound, pourId] { *pourId = playEffect("snd_Oil.mp3", loopSound); }),
        act::delay(5.0f),
        act::callBack([loopSound, pourId] {
            if (loopSound) Engine::get().audio().stopEffect(*pourId);
        }),
        act::rotateTo(0.3f, 0),
        act::easeBackInOut(act::moveTo(2.0f, design(2461, 678))),
        act::callBack([gone = std::move(bottleGone)] {
            if (gone) gone();
        }),
    }));
    // The stream is full at 1.31 s and starts to shrink at 4.31 s, vanishing at 5.31 s, just as
    // the bottle begins to turn back.
    oilStream->runAction(act::sequence(
        {act::delay(0.31f), act::scaleTo(1.0f, 1), act::delay(3.0f), act::scaleTo(1.0f, 0)}));
    // The oil starts to spread when the stream is full and ends at 4.31 s, so spread runs about
    // 3.3 s before bottleGone.
    panOil->runAction(act::sequence({
        act::delay(1.31f),
        act::scaleTo(3.0f, sx, sy),
        act::callBack([spread = std::move(spread)] {
            if (spread) spread();
        }),
    }));
}

// The callback copies ready out of the arrival, which is only a reference and may be gone by the
// time the tool lands. With the default values the tool is ready at 0.3 + 2.0 + 0.2 = 2.5 s.
void StoveKit::toolCome(Node* tool, const ToolArrival& a) {
    IntervalPtr slide = act::moveTo(a.move, design(a.to.x, a.to.y));
    if (a.ease) slide = act::easeBackInOut(slide);
    tool->runAction(act::sequence({
        act::delay(a.wait),
        slide,
        act::delay(a.settle),
        act::callBack([tool, ready = a.ready] {
            tool->setOpacity(255);
            if (ready) ready();
        }),
    }));
    if (a.sound >= 0) delayThen(tool, a.sound, [] { playEffect("pick_up_item.mp3"); });
}

void StoveKit::plateCome() {
    // A stage without addServingPlate has no plate to move, and the call does nothing.
    if (!servingPlate) return;
    servingPlate->runAction(act::easeBackInOut(act::moveTo(1.0f, design(581, 659))));
    delayThen(servingPlate.get(), 0.7f, [] { playEffect("pick_up_item.mp3"); });
}

}  // namespace tavolette
