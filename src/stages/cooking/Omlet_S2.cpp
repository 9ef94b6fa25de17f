/*
 * Runs the frying stage as a chain in which each finished step starts the next. A touch on the
 * knob lights the stove and brings in the oil; from then on an arrival method sets hintState, the
 * tool is carried to the pan zone, and the drop rule registered in init plays that tool's
 * animation, whose callback brings in the following tool. hintState links the arrivals to the two
 * hint lookups, which must agree on its numbering. Serving the omelette allows the knob to be used
 * again, and switching off completes the level.
 */
#include "stages/cooking/Omlet_S2.h"

#include "Action.h"
#include "Engine.h"
#include "app/SceneRegistry.h"
#include "app/SceneUtil.h"

using namespace eng;
using tavolette::addChildSprite;
using tavolette::delayThen;
using tavolette::playEffect;

TAVOLETTE_REGISTER_SCENE(Omlet_S2)

namespace {
// Builds a new action on every call, so the sound can be slipped between the timed steps of a
// sequence without lengthening it.
ActionPtr fry() {
    return act::callBack([] { playEffect("snd_fry.mp3"); });
}
// Both captures are bare pointers: the sprite has to outlive the action and the file name has to
// be a literal. The callers below run the action on the very sprite it changes.
ActionPtr image(Sprite* sprite, const char* file) {
    return act::callBack([sprite, file] { sprite->setTexture(file); });
}
// The voice's file name has no-break spaces after "Pour", "batter" and "the".
const char* const kPourVoice = "Pour\u00A0batter\u00A0into the\u00A0pan.mp3";
}  // namespace

Omlet_S2::Omlet_S2()
    : StageScene({
          .levelParticlePoint = {384, 512},
          .nextEaseBackInOut = true,
          .hasTapHand = true,
          .nextScene = "Omlet_S3",
      }) {}

std::shared_ptr<Omlet_S2> Omlet_S2::createScene() { return create(); }
std::shared_ptr<Omlet_S2> Omlet_S2::create() { return tavolette::createScene<Omlet_S2>(); }

bool Omlet_S2::init() {
    if (!initStage()) return false;

    // The stove is built before anything else because the carry rules further down read its bottle
    // and its pan zone.
    stove.build(this, scaleX, scaleY, {.panZoneScale = 4, .knobReadyDelay = 0.2f});

    promptStove(stove);
    stove.addOil(10);

    eggBowl = addSprite("Omlet1_bowl_back.png", "eggBowl", design(2581, 698), 20);
    eggBowl->setScale(0.6f * scaleX, 0.6f * scaleY);
    eggBowl->setOpacity(254);
    // Mix, front wall and stream are children of the bowl, so the moves and the tilt in PourEggs
    // take them along.
    bowlEggMix = addChildSprite(eggBowl.get(), "Omlet1_bowl_mix_ani4.png", "bowlEggMix", {184, 140}, 20);
    eggBowlFront = addChildSprite(eggBowl.get(), "Omlet1_bowl_front.png", "eggBowlFront", {184, 140}, 20);
    pourStream = addChildSprite(eggBowl.get(), "Omlet2_oil_plist_1.png", "pourStream", {64, 133}, 20);
    // Cancels the bowl's tilt: PourEggs turns the bowl to -45, and -45 + 45 = 0 leaves the stream
    // upright on screen. The anchor in its top right corner keeps that corner fixed while the
    // stream grows and shrinks.
    pourStream->setRotation(45);
    pourStream->setAnchorPoint({1, 1});
    pourStream->setScale(0);
    pourStream->runAction(
        act::repeatForever(act::frameAnimation({"Omlet2_bowl_plist1.png", "Omlet2_bowl_plist2.png"}, 0.1f)));

    panOmelette = addSprite("Omlet2_pan_omlette_ani1.png", "panOmelette", design(397, 437), 11);
    // Scale 0 keeps the omelette out of sight until PourEggs spreads it.
    panOmelette->setScale(0);
    stove.addBubbles();

    // The plate is laid before the spatulas: a spatula is carried at the plate's z-order 10, and the omelette
    // it brings must be seen coming down onto the plate, not slipping under its rim.
    auto plate = stove.addServingPlate();
    plateOmelette = addChildSprite(plate.get(), "Omlet3_plate_omlette.png", "plateOmelette", {208.5f, 136}, 10);
    // Its picture is the decoration table's close-up, 1.4 times the omelette on the stove: served it is as big
    // as in the pan and on the spatula.
    plateOmelette->setScale(1 / (0.45f * 1.4f));
    plateOmelette->setVisible(false);

    flipSpatula = stove.addSpatula("flipSpatula", 30);
    serveSpatula = stove.addSpatula("serveSpatula", 30);
    spatulaOmelette =
        addChildSprite(serveSpatula.get(), "Omlet2_pan_omlette_ani6.png", "spatulaOmelette", {-5, 32}, 20);
    spatulaOmelette->setVisible(false);

    // Every tool goes to the pan; let go early, it comes home ready and the hint starts again.
    carry.add({.object = stove.oilBottle.get(), .target = stove.panZone.get(), .drop = [this] { PourOil(); },
               .restoreZ = true});
    carry.add({.object = eggBowl.get(), .target = stove.panZone.get(), .drop = [this] { PourEggs(); },
               .restoreZ = true});
    carry.add({.object = flipSpatula.get(), .target = stove.panZone.get(), .drop = [this] { FlipOmelette(); },
               .carryZ = 10, .restoreZ = true});
    carry.add({.object = serveSpatula.get(), .target = stove.panZone.get(), .drop = [this] { ServeOmelette(); },
               .carryZ = 10, .restoreZ = true});

    addNextButton();
    addHands();
    // Has to follow addHands, since it is handed tapHand.
    stove.startPanEntrance(tapHand.get());
    return true;
}

// States 1 to 4 are written by StoveOn, BowlCome, SpatulaCome and Spatula2Come. Any other value
// gives an empty line, just as hintTarget gives a null pair for it.
StageScene::HintLine Omlet_S2::hintLine(int state) {
    switch (state) {
        case 1: return {"Add oil to pan.mp3", true};
        case 2: return {kPourVoice, true};
        case 3: return {"z_Flip.mp3"};
        case 4: return {"z_Serve.mp3"};
        default: return {};
    }
}

std::pair<Node*, Node*> Omlet_S2::hintTarget(int state) {
    switch (state) {
        case 1: return {stove.oilBottle.get(), stove.panZone.get()};
        case 2: return {eggBowl.get(), stove.panZone.get()};
        case 3: return {flipSpatula.get(), stove.panZone.get()};
        case 4: return {serveSpatula.get(), stove.panZone.get()};
        default: return {nullptr, nullptr};
    }
}

bool Omlet_S2::onTouchBegan(Touch* touch, Event*) {
    const Vec2 at = touch->getLocation();
    // One knob does two jobs, told apart by the value passed along: 255 leads to StoveOn, 253 to
    // StoveOff.
    if (stove.knobAt(at, 255)) StoveOn();
    if (stove.knobAt(at, 253)) StoveOff();
    // Next reacts only at full opacity, so a touch on its place while it is hidden or still fading
    // does nothing.
    if (nextButton->getOpacity() == 255 && nextButton->getBoundingBox().containsPoint(at)) pressNext();
    return true;
}

void Omlet_S2::StoveOn() {
    stove.switchOn(tapHand.get());
    // Set before the bottle is sent for, so that ShowHint finds step 1 when the bottle is ready.
    hintState = 1;
    stove.oilCome(-1, [this] { ShowHint(); });
    // Here the bottle's arrival sound is timed by the pan.
    delayThen(stove.panBack.get(), 2.0f, [] { playEffect("pick_up_item.mp3"); });
}

void Omlet_S2::PourOil() {
    const Vec2 tip{stove.panOil->getPositionX() + 90, 658 * scaleY};
    stove.pourOil(tip, true, [this] { BowlCome(); }, [this] { ToolCompleteParticle(); });
}

void Omlet_S2::BowlCome() {
    hintState = 2;
    stove.toolCome(eggBowl.get(), {.to = {581, 698}, .ready = [this] {
                                       sayLine(kPourVoice);
                                       ShowHint();
                                   }});
}

// Four sequences start together and are matched by their times alone. The bowl is tipped at 0.3 s,
// the stream opens from 0.31 s to 1.31 s, and then the omelette spreads until 4.31 s, when the
// stream starts to close; it is gone at 5.31 s, as the sound stops at 5.3 s. Changing one delay
// means changing its partners.
void Omlet_S2::PourEggs() {
    Sprite* omelette = panOmelette.get();
    // Opposite offsets: three moves out and three in add up to zero, so the omelette ends where it
    // began and FlipOmelette can use relative moves. Six moves of 1.5 s after the 4.31 s of
    // pouring call the spatula at 13.31 s.
    const Vec2 out{-5 * scaleX, -5 * scaleY}, in{5 * scaleX, 5 * scaleY};
    // The bowl pours and leaves for good to the right; the pour's end stops its own loop alone.
    auto pourId = std::make_shared<unsigned>(0);
    // The callbacks share the sound's number through a pointer because it is known only once the
    // loop starts; a plain copy captured here would still hold 0.
    eggBowl->runAction(act::sequence({
        act::place(design(465, 618)),
        act::rotateTo(0.3f, -45),
        act::callBack([pourId] { *pourId = playEffect("snd_Oil.mp3", true); }),
        act::delay(5.0f),
        act::callBack([pourId] { eng::Engine::get().audio().stopEffect(*pourId); }),
        act::rotateTo(0.3f, 0),
        act::easeBackInOut(act::moveTo(2.0f, design(2465, 618))),
    }));
    pourStream->runAction(act::sequence(
        {act::delay(0.31f), act::scaleTo(1.0f, 1), act::delay(3.0f), act::scaleTo(1.0f, 0)}));
    bowlEggMix->runAction(act::sequence({act::delay(1.0f), act::scaleTo(3.0f, 0.85f)}));
    // The omelette spreads, then wobbles for 9 s while it browns.
    panOmelette->runAction(act::sequence({
        act::delay(1.31f),
        act::scaleTo(3.0f, scaleX, scaleY),
        act::callBack([this] {
            stove.bubbles->setVisible(true);
            ToolCompleteParticle();
        }),
        fry(),
        act::moveBy(1.5f, out),
        fry(),
        act::moveBy(1.5f, in),
        fry(),
        image(omelette, "Omlet2_pan_omlette_ani1.png"),
        fry(),
        act::moveBy(1.5f, out),
        act::moveBy(1.5f, in),
        fry(),
        image(omelette, "Omlet2_pan_omlette_ani2.png"),
        act::moveBy(1.5f, out),
        fry(),
        act::moveBy(1.5f, in),
        image(omelette, "Omlet2_pan_omlette_ani3.png"),
        act::callBack([this] { SpatulaCome(); }),
    }));
}

void Omlet_S2::SpatulaCome() {
    hintState = 3;
    stove.toolCome(flipSpatula.get(), {.to = {581, 659}, .ready = [this] { ShowHint(); }});
}

void Omlet_S2::Spatula2Come() {
    hintState = 4;
    stove.toolCome(serveSpatula.get(), {.to = {581, 659}, .ready = [this] { ShowHint(); }});
}

void Omlet_S2::PlateCome() { stove.plateCome(); }

// The spatula has left after 4.0 s, while the omelette's own sequence lasts 6.2 s before it calls
// the second one, so the first is out of the way by then.
void Omlet_S2::FlipOmelette() {
    Sprite* omelette = panOmelette.get();
    flipSpatula->runAction(act::sequence({
        act::rotateTo(0.5f, 0),
        act::moveTo(0.5f, design(438, 508)),
        act::delay(1.5f),
        act::moveTo(0.5f, design(458, 528)),
        act::moveTo(1.0f, design(1408, 688)),
    }));
    // The fall back into the pan (100 in 0.5 s) and three wobbles of 5 in and out over 1.5 s, added together:
    // moves of one sprite do not stack, so the sum is walked in three legs ending where the omelette started.
    const float wx = 5 * scaleX, wy = 5 * scaleY;
    // Worked through in design units: the wobbles go out 15 in 0.75 s and back in 0.75 s. After
    // 0.5 s they are 10 out, so the first leg is -10 plus the fall of -100, the second the
    // remaining -5, the third +15. In height that is 100 - 110 - 5 + 15 = 0. The picture changes
    // while the width is down to 0.2, which makes the swap read as a turn.
    panOmelette->runAction(act::sequence({
        act::delay(0.7f),
        fry(),
        act::spawn({act::rotateBy(0.25f, 45), act::moveBy(0.25f, {0, 100 * scaleY})}),
        act::scaleTo(0.25f, 0.2f * scaleX, scaleY),
        act::rotateBy(0.2f, -45),
        image(omelette, "Omlet2_pan_omlette_ani4.png"),
        act::scaleTo(0.3f, scaleX, scaleY),
        image(omelette, "Omlet2_pan_omlette_ani5.png"),
        image(omelette, "Omlet2_pan_omlette_ani6.png"),
        act::moveBy(0.5f, {-2 * wx, -100 * scaleY - 2 * wy}),
        act::moveBy(0.25f, {-wx, -wy}),
        act::moveBy(0.75f, {3 * wx, 3 * wy}),
        act::delay(3.0f),
        act::callBack([this] { Spatula2Come(); }),
    }));
}

// The omelette is three sprites, one each in the pan, on the spatula and on the plate, handed over
// at 1.0 s and 2.5 s. The plate is called first so that it has those 2.5 s to come in. The knob is
// released only at 5.0 s, after the spatula has left.
void Omlet_S2::ServeOmelette() {
    serveSpatula->runAction(act::sequence({
        act::callBack([this] { PlateCome(); }),
        act::rotateTo(0.5f, 0),
        act::moveTo(0.5f, design(438, 508)),
        act::callBack([this] {
            // Hiding one sprite and showing the other in the same callback avoids a frame with two
            // omelettes or none.
            panOmelette->setVisible(false);
            spatulaOmelette->setVisible(true);
        }),
        act::moveTo(0.5f, design(498, 538)),
        act::moveTo(0.5f, design(601, 689)),
        act::moveTo(0.3f, design(641, 695)),
        act::delay(0.2f),
        act::callBack([this] {
            spatulaOmelette->setVisible(false);
            plateOmelette->setVisible(true);
            playEffect("pick_up_item.mp3");
        }),
        act::delay(0.5f),
        act::moveTo(2.0f, design(2581, 659)),
        act::callBack([this] { stove.allowSwitchOff(tapHand.get()); }),
    }));
}

void Omlet_S2::StoveOff() {
    stove.switchOff(tapHand.get());
    delayThen(this, 0.3f, [this] { LevelComplete(); });
}
