/*
 * Runs the blending stage as a chain of callbacks, in which the end of one animation starts the
 * next step. init builds the sprites, registers three carry rules and brings in the jug and then
 * the bowl. The drops lead through PourFruit, PourWater and SetJugOnMixer, after which taps on the
 * mixer button call StartBlending and StopBlending. Sprite opacity doubles as state: 255 marks
 * something as ready, 254 as not ready, and 253 on the mixer button means it may be switched off.
 * The values look alike on screen, so a fade on one of these sprites would upset the logic.
 */
#include "stages/cooking/Juice_S2.h"

#include "Action.h"
#include "Engine.h"
#include "app/Globals.h"
#include "app/SceneRegistry.h"
#include "app/SceneUtil.h"

using namespace eng;
using tavolette::named;
using tavolette::playEffect;

TAVOLETTE_REGISTER_SCENE(Juice_S2)

using tavolette::addChildSprite;

Juice_S2::Juice_S2()
    : StageScene({
          .hasTapHand = true,
          .nextScene = "Juice_S3",
      }) {}

std::shared_ptr<Juice_S2> Juice_S2::createScene() { return create(); }
std::shared_ptr<Juice_S2> Juice_S2::create() { return tavolette::createScene<Juice_S2>(); }

bool Juice_S2::init() {
    if (!initStage()) return false;

    // FRUITENO is the choice made in the first stage and selects the picture set, so fruit 2 loads
    // Juice2_bowlFruite_2.png here and Juice2_FruiteMixture_2_1.png for the jug.
    const int fruit = FRUITENO;

    mixerWire = addSprite("Juice2_mixer_wire.png", "mixerWire", design(-150, 274), 0);
    mixer = addSprite("Juice2_mixture.png", "mixer", design(245, 360), 0);
    mixerButton = addChildSprite(mixer.get(), "Juice2_mixture_btn_off.png", "mixerButton", {109, 95}, 0);
    mixerButton->setOpacity(254);

    // Starts 2000 design units to the right of its resting place at x 592, and stays at opacity
    // 254 until BowlCome has brought it in.
    bowl = addSprite("Juice2_bowl_back.png", "bowl", design(2592, 675), 9);
    bowl->setOpacity(254);
    bowlFruit = addChildSprite(bowl.get(), format("Juice2_bowlFruite_%d.png", fruit), "bowlFruit", {101, 80}, 0);
    bowlFront = addChildSprite(bowl.get(), "Juice2_bowlFront.png", "bowlFront", {101, 80}, 0);

    jug = addSprite("Juice2_jug_back.png", "jug", design(2565, 382), 10);
    jug->setOpacity(254);
    jugMixture = addChildSprite(jug.get(), format("Juice2_FruiteMixture_%d_1.png", fruit), "jugMixture", {110, 0}, 13);
    jugMixture->setAnchorPoint({0.5f, 0});
    jugMixture->setVisible(false);
    jugWater = addChildSprite(jug.get(), "Juice2_jug_water.png", "jugWater", {110, 0}, 0);
    jugWater->setAnchorPoint({0.5f, 0});
    // Zero height with the anchor on the bottom edge makes the water invisible now and lets
    // PourWater raise its level by scaling y from 0 to 1.
    jugWater->setScale(1, 0);
    pouringJug = addChildSprite(jug.get(), "Juice2_water_jug_2.png", "pouringJug", {198, 358}, 0);
    pouringJug->setRotation(-90);
    pouringJug->setVisible(false);
    waterStream = addChildSprite(jug.get(), "Juice2_water_plist_1.png", "waterStream", {93, 219}, 0);
    waterStream->setVisible(false);
    // The two-picture loop runs from the start, even while hidden, so pouring only has to switch
    // the stream's visibility.
    waterStream->runAction(
        act::repeatForever(act::frameAnimation({"Juice2_water_plist_1.png", "Juice2_water_plist_2.png"}, 0.1f)));
    jugFront = addChildSprite(jug.get(), "Juice2_jug_frant.png", "jugFront", {110, 136}, 14);
    // Waits 11000 units to the right of its closed position in the jug's own space; PourWater
    // slides it to x 110.
    jugLid = addChildSprite(jug.get(), "Juice2_jug_cap.png", "jugLid", {11110, 136}, 15);
    jugLid->setVisible(false);

    waterJug = addSprite("Juice2_water_jug.png", "waterJug", design(2565, 695), 15);
    waterJug->setOpacity(254);

    mixerDropZone = addSprite("CloseNormal.png", "mixerDropZone", design(236, 555), -100);
    mixerDropZone->setScale(scaleX, 2 * scaleY);

    // The fruit and the water go into the jug, the jug onto the mixer; each drop when the finger gets there.
    carry.add({.object = bowl.get(), .target = jug.get(), .drop = [this] { PourFruit(); }});
    carry.add({.object = waterJug.get(), .target = jug.get(), .drop = [this] { PourWater(); }});
    carry.add({.object = jug.get(), .target = mixerDropZone.get(), .drop = [this] { SetJugOnMixer(); }});

    addNextButton();
    addHands();

    // JugCome needs 0.5 s of delay and 1 s of movement, so the jug stands still at 1.5 s, before
    // BowlCome starts at 2 s and the first hint can point at it.
    jug->runAction(act::sequence({
        act::callBack([this] { JugCome(); }),
        act::delay(2.0f),
        act::callBack([this] { BowlCome(); }),
    }));
    return true;
}

StageScene::HintLine Juice_S2::hintLine(int state) {
    switch (state) {
        case 1: return {"z_AddFrute.mp3", true};
        case 2: return {"z_AddWater.mp3", true};
        case 3: return {"z_JugOnMixer.mp3"};
        default: return {};
    }
}

// Each pair is the object to carry and its destination, and must match the carry rules registered
// in init, otherwise the hint would show a drag that does nothing.
std::pair<Node*, Node*> Juice_S2::hintTarget(int state) {
    switch (state) {
        case 1: return {bowl.get(), jug.get()};
        case 2: return {waterJug.get(), jug.get()};
        case 3: return {jug.get(), mixerDropZone.get()};
        default: return {nullptr, nullptr};
    }
}

void Juice_S2::JugCome() {
    jug->runAction(act::sequence({act::delay(0.5f), act::moveTo(1.0f, design(565, 382))}));
    jug->runAction(act::sequence({act::delay(1.2f), act::callBack([] { playEffect("pick_up_item.mp3"); })}));
}

void Juice_S2::BowlCome() {
    // Set before the bowl moves, so the state is already right when ShowHint runs on arrival.
    hintState = 1;
    bowl->runAction(act::sequence({
        act::delay(0.2f),
        act::moveTo(1.0f, design(592, 675)),
        act::callBack([this] {
            bowl->setOpacity(255);
            sayLine("z_AddFrute.mp3");
            ShowHint();
        }),
    }));
    bowl->runAction(act::sequence({act::delay(0.9f), act::callBack([] { playEffect("pick_up_item.mp3"); })}));
}

void Juice_S2::WaterJugCome() {
    hintState = 2;
    waterJug->runAction(act::sequence({
        act::delay(0.2f),
        act::moveTo(1.0f, design(570, 735)),
        act::callBack([this] {
            waterJug->setOpacity(255);
            sayLine("z_AddWater.mp3");
            ShowHint();
        }),
    }));
    waterJug->runAction(act::sequence({act::delay(0.9f), act::callBack([] { playEffect("pick_up_item.mp3"); })}));
}

bool Juice_S2::onTouchBegan(Touch* touch, Event*) {
    Vec2 at = touch->getLocation();
    // The mixer button is tested in the mixer's own space.
    Vec2 onMixer = mixer->convertToNodeSpace(at);
    // Both tests run on one touch, yet a single tap cannot start and stop the mixer: StartBlending
    // leaves the opacity at 254, and 253 comes only from its three-second timer.
    if (mixerButton->getBoundingBox().containsPoint(onMixer) && mixerButton->getOpacity() == 255) StartBlending();
    if (mixerButton->getBoundingBox().containsPoint(onMixer) && mixerButton->getOpacity() == 253) StopBlending();

    if (nextButton->getBoundingBox().containsPoint(at) && nextButton->getOpacity() == 255) {
        playEffect("tap.mp3");
        pressBounce(nextButton.get(), [this] { ChangeScenej2(); });
    }
    return true;
}

void Juice_S2::PourFruit() {
    // Below the jug's 10, so the tilted bowl is drawn behind the jug it empties into.
    bowl->setLocalZOrder(7);
    bowl->runAction(act::sequence({act::delay(0.7f), act::callBack([] { playEffect("pick_up_item.mp3"); })}));
    bowl->runAction(act::sequence({
        act::place(design(635, 613)),
        act::rotateTo(0.2f, -30),
        act::callBack([this] {
            jugMixture->setVisible(true);
            // Positions are in the jug's space: the fruit appears above the rim and falls to y 10
            // within 0.7 s, the same time the bowl stays tilted before it is put away.
            jugMixture->setPosition(124, 357);
            bowlFruit->setVisible(false);
            jugMixture->runAction(act::moveTo(0.7f, {110, 10}));
        }),
        act::delay(0.7f),
        act::rotateTo(0, 0),
        act::place(design(2635, 613)),
        act::callBack([this] { WaterJugCome(); }),
    }));
}

// The carried jug is parked far away while pouringJug, a child of the jug, does the pouring. The
// water rises for 0.7 s and the stream runs 1 s longer; then the carried jug reappears and slides
// off. The jug itself turns ready only once its lid has closed, about 2.3 s after the drop.
void Juice_S2::PourWater() {
    hintState = 3;
    waterJug->setPosition(10000, 100000);
    pouringJug->setVisible(true);
    const unsigned pourId = playEffect("snd_Water.mp3", true);
    waterStream->setVisible(true);
    jugWater->runAction(act::sequence({
        act::scaleTo(0.7f, 1, 1),
        act::delay(1.0f),
        act::callBack([this, pourId] {
            eng::Engine::get().audio().stopEffect(pourId);  // the pour's own loop, nothing else
            pouringJug->setVisible(false);
            waterStream->setVisible(false);
            waterJug->setPosition(design(637, 581));
            waterJug->runAction(act::moveTo(1.0f, design(1637, 581)));
        }),
        act::delay(0.1f),
        act::callBack([this] {
            jugLid->setVisible(true);
            jugLid->runAction(act::sequence({
                act::moveTo(0.5f, {110, 136}),
                act::callBack([this] {
                    jug->setOpacity(255);
                    promptHintStep();
                }),
            }));
            ShowHint();
        }),
    }));
}

void Juice_S2::SetJugOnMixer() {
    jug->setPosition(design(263, 585));
    playEffect("pick_up_item.mp3");
    jug->runAction(act::sequence({
        act::delay(0.3f),
        act::callBack([this] {
            // The button reaches 255 only here, 0.3 s after the drop, so taps on it do nothing
            // until the jug is in place.
            tapHand->setPosition(design(303, 276));
            mixerButton->setOpacity(255);
            promptTap("z_MixerOn.mp3", mixerButton.get(), false, design(303, 276));
        }),
    }));
}

void Juice_S2::StartBlending() {
    const int fruit = FRUITENO;
    playEffect("pick_up_tool.mp3");
    mixerButton->setTexture("Juice2_mixture_btn_on.png");
    // Takes the button out of the ready state at once, so a second tap cannot start another loop
    // of sound and animation.
    mixerButton->setOpacity(254);
    tapHand->setPosition(10000, 10000);
    jugMixture->runAction(act::repeatForever(act::frameAnimation(
        {format("Juice2_FruiteMixture_%d_2.png", fruit), format("Juice2_FruiteMixture_%d_3.png", fruit)}, 0.05f)));
    // Squeezes the mixture to 60 percent height and back every 0.2 s; the bottom anchor keeps it
    // on the jug's floor while its surface bounces.
    jugMixture->runAction(act::repeatForever(act::sequence({act::scaleTo(0.1f, 1, 0.6f), act::scaleTo(0.1f, 1, 1)})));
    mixerSoundId = playEffect("machine_stir.mp3", true);
    jugWater->runAction(act::sequence({act::delay(0.2f), act::fadeOut(1.0f)}));
    // The mixer can be switched off only after it has run three seconds.
    jug->runAction(act::sequence({
        act::delay(3.0f),
        act::callBack([this] {
            mixerButton->setOpacity(253);
            tapHand->setPosition(design(303, 276));
            promptTap("z_MixerOff.mp3", mixerButton.get(), false, design(303, 276));
        }),
    }));
}

void Juice_S2::StopBlending() {
    const int fruit = FRUITENO;
    eng::Engine::get().audio().stopEffect(mixerSoundId);  // the mixer's hum, nothing else
    playEffect("pick_up_tool.mp3");
    mixerButton->setTexture("Juice2_mixture_btn_off.png");
    mixerButton->setOpacity(254);
    tapHand->setPosition(10000, 10000);
    jugMixture->setPosition(110, 0);
    jug->runAction(act::sequence({
        act::callBack([this, fruit] {
            // The endless frame animation must stop before the final picture is set, or its next
            // frame would replace it. The scale is reset because the bounce may be cut off at any
            // height.
            jugMixture->stopAllActions();
            jugMixture->setScale(1, 1);
            jugMixture->setTexture(format("Juice2_FruiteMixture_%d_4.png", fruit));
        }),
        act::delay(0.2f),
        act::callBack([this] { LevelComplete(); }),
    }));
}

void Juice_S2::ChangeScenej2() { ChangeScene(); }
