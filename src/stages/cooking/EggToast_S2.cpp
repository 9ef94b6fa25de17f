#include "stages/cooking/EggToast_S2.h"

#include <vector>

#include "Action.h"
#include "Engine.h"
#include "app/SceneRegistry.h"
#include "app/SceneUtil.h"
#include "stages/common/MixingKit.h"

using namespace eng;
using tavolette::addChildSprite;
using tavolette::delayThen;
using tavolette::named;
using tavolette::playEffect;
namespace mixing = tavolette::mixing;

TAVOLETTE_REGISTER_SCENE(EggToast_S2)

namespace {
// The toast is one size in the pan, on the spatula and served, 116 wide on screen: the pan pictures are drawn
// at that size, and the serving plate stands at 0.45.
constexpr float kToastOnPlate = 1 / 0.45f;
// The holed slices on their plate are as big as where they were cut, and the two lie one over the other; the
// butter is as big on its plate and falling as in the pan.
constexpr float kSliceOnPlate = 1 / 0.45f;
constexpr float kButterOnPlate = 1 / 0.45f;

// The slice fills the middle 120 x 119 of its picture (the picture's box is the work place's): a slice on a
// plate is taken by what it draws. While the left slice lies over the right one, a finger on either takes the
// left one, which comes first; then the right one by its own.
constexpr eng::Size kSliceDrawn{120, 119};

// Where the point `local` of `node`'s own space lies in its parent's space when `node` stands at `at`, not turned.
Vec2 pointOfNodeAt(const Node* node, Vec2 at, Vec2 local) {
    const Size size = node->getContentSize();
    const Vec2 anchor = node->getAnchorPoint();
    return {at.x + (local.x - anchor.x * size.width) * node->getScaleX(),
            at.y + (local.y - anchor.y * size.height) * node->getScaleY()};
}
// The other way: the point of `node`'s own space that lies at `point` of its parent's space.
Vec2 localOfNodeAt(const Node* node, Vec2 at, Vec2 point) {
    const Size size = node->getContentSize();
    const Vec2 anchor = node->getAnchorPoint();
    return {(point.x - at.x) / node->getScaleX() + anchor.x * size.width,
            (point.y - at.y) / node->getScaleY() + anchor.y * size.height};
}
}  // namespace

EggToast_S2::EggToast_S2()
    : StageScene({
          .nextEaseBackInOut = true,
          .hintHandZ = 40005,
          .hasTapHand = true,
          .nextScene = "EggToast_S3",
      }) {}

std::shared_ptr<EggToast_S2> EggToast_S2::createScene() { return create(); }
std::shared_ptr<EggToast_S2> EggToast_S2::create() { return tavolette::createScene<EggToast_S2>(); }

bool EggToast_S2::init() {
    if (!initStage()) return false;

    stove.build(this, scaleX, scaleY, {.panZoneScale = 4, .panArrivalSound = 2.1f});

    promptStove(stove);

    butterPlate = addSprite("Omlet3_plate.png", "butterPlate", design(2581, 698), 10);
    butterPlate->setScale(0.45f * scaleX, 0.45f * scaleY);
    butterPlate->setOpacity(254);
    plateButter = addChildSprite(butterPlate.get(), "EggToast2_butter_ani1.png", "plateButter", {208.5f, 136}, 10);
    plateButter->setScale(kButterOnPlate);
    flyingButter = addSprite("EggToast2_butter_ani1.png", "flyingButter", design(100000, 698), 100000);
    flyingButter->setScale(scaleX, scaleY);
    panButter = addSprite("EggToast2_butter_ani1.png", "panButter", design(397, 437), 10);
    panButter->setVisible(false);
    stove.addBubbles();
    stove.bubbles->setScale(0.8f * scaleX, 0.8f * scaleY);
    stove.bubbles->setLocalZOrder(10);

    breadPlate = addSprite("Omlet3_plate.png", "breadPlate", design(-1605, 670), 3);
    breadPlate->setScale(0.45f * scaleX, 0.45f * scaleY);
    breadPlate->setOpacity(254);
    plateBreadRight = addChildSprite(breadPlate.get(), "EggToast1_hole_bread.png", "plateBreadRight", {278, 156}, 3);
    plateBreadRight->setScale(kSliceOnPlate);
    plateBreadRight->setOpacity(254);
    plateBreadLeft = addChildSprite(breadPlate.get(), "EggToast1_hole_bread.png", "plateBreadLeft", {150, 176}, 3);
    plateBreadLeft->setScale(kSliceOnPlate);
    plateBreadLeft->setOpacity(254);
    panBread = addSprite("EggToast2_pan_bread.png", "panBread", design(397, 437), 12);
    panBread->setOpacity(0);

    eggPlate = addSprite("Omlet1_plate.png", "eggPlate", design(2605, 655), 3);
    eggPlate->setOpacity(254);
    plateEggLeft = addChildSprite(eggPlate.get(), "Omlet1_plate_egg.png", "plateEggLeft", {63, 89}, 3);
    plateEggLeft->setOpacity(254);
    plateEggRight = addChildSprite(eggPlate.get(), "Omlet1_plate_egg.png", "plateEggRight", {132, 69}, 3);
    plateEggRight->setOpacity(254);
    crackingEgg = addSprite("Omlet1_egg_ani_1.png", "crackingEgg", design(100000, 590), 22000);
    crackingEgg->setScale(scaleX, scaleY);  // the egg as big as on its plate and in the mixing stages
    eggDrop = addSprite("Omlet1_egg_ani_4.png", "eggDrop", design(100000, 496), 22000);
    eggDrop->setScale(0.6f * scaleX, 0.6f * scaleY);
    shellLeft = addSprite("Omlet1_egg_ani_3.png", "shellLeft", design(100000, 647), 2);
    shellLeft->setScale(scaleX, scaleY);
    shellLeft->setAnchorPoint({1, 1});
    shellLeft->setRotation(-25);
    shellRight = addSprite("Omlet1_egg_ani_3.png", "shellRight", design(100000, 496), 2);
    shellRight->setScale(scaleX, scaleY);
    shellRight->setAnchorPoint({0, 1});
    shellRight->setRotation(25);
    shellRight->setFlippedX(true);
    panEgg = addSprite("EggToast2_pan_bread_egg.png", "panEgg", design(397, 457), 12);
    panEgg->setOpacity(0);

    pepperShaker = addSprite("Omlet1_pepper.png", "pepperShaker", design(1593, 706), 30000);
    pepperShaker->setScale(scaleX, scaleY);  // the shakers are as big as in the mixing stages
    pepperShaker->setOpacity(254);
    pepperPouring = addSprite("Omlet1_pepper.png", "pepperPouring", design(10000, 600), 30000);
    pepperPouring->setScale(scaleX, scaleY);
    pepperPouring->setRotation(-130);
    pepperParticle = named(ParticleEffect::create("BlackPaper.plist"), "pepperParticle");
    pepperParticle->setRotation(100);
    pepperParticle->setPosition(43, 240);
    pepperPouring->addChild(pepperParticle, 10);
    panPepper = addSprite("EggToast2_pan_pepper.png", "panPepper", design(397, 451), 30000);
    panPepper->setVisible(false);
    panPepper->setOpacity(0);

    saltShaker = addSprite("Omlet1_salt_shadow.png", "saltShaker", design(1593, 706), 40000);
    saltShaker->setScale(scaleX, scaleY);
    saltShaker->setOpacity(254);
    saltPouring = addSprite("Omlet1_salt1.png", "saltPouring", design(10000, 600), 40000);
    saltPouring->setScale(scaleX, scaleY);
    saltPouring->setRotation(-130);
    saltParticle = named(ParticleEffect::create("SaltParticle.plist"), "saltParticle");
    saltParticle->setRotation(100);
    saltParticle->setPosition(55, 230);
    saltPouring->addChild(saltParticle, 10);
    panSalt = addSprite("EggToast2_pan_salt.png", "panSalt", design(397, 451), 40000);
    panSalt->setVisible(false);

    spatula = stove.addSpatula("spatula");
    spatulaToast = addChildSprite(spatula.get(), "EggToast2_plate_bread.png", "spatulaToast", {25, 32}, 20);
    spatulaToast->setVisible(false);
    lastPlate = addSprite("Omlet3_plate.png", "lastPlate", design(2581, 698), 10);
    lastPlate->setScale(0.45f * scaleX, 0.45f * scaleY);
    servedToastRight = addChildSprite(lastPlate.get(), "EggToast2_plate_bread.png", "servedToastRight", {278, 156}, 10);
    servedToastRight->setScale(kToastOnPlate);
    servedToastRight->setVisible(false);
    servedToastLeft = addChildSprite(lastPlate.get(), "EggToast2_plate_bread.png", "servedToastLeft", {150, 176}, 10);
    servedToastLeft->setScale(kToastOnPlate);
    servedToastLeft->setVisible(false);

    // Only its box is used: an egg drops as soon as this square under the finger touches the pan.
    touchProbe = addSprite("CloseNormal.png", "touchProbe", {10000, 100000}, -100);

    // Everything goes into the pan. Butter, bread, shakers and spatula drop when the finger is over the pan;
    // an egg when the probe under the finger touches it. In the first cycle the left slice and the right egg
    // can be taken, in the second the right slice and the left egg.
    Node* pan = stove.panZone.get();
    carry.add({.object = butterPlate.get(), .target = pan, .drop = [this] { ButterInPan(); }, .carryZ = 10000,
               .restoreZ = true});
    // A slice drops by the finger; the probe is only parked when its carry ends, as for an egg.
    for (Sprite* slice : {plateBreadLeft.get(), plateBreadRight.get()}) {
        const bool left = slice == plateBreadLeft.get();
        carry.add({.object = breadPlate.get(),
                   .target = pan,
                   .drop = [this, slice] { SliceInPan(slice); },
                   .canPick = [this, left] { return plateBreadRight->getOpacity() == (left ? 254 : 255); },
                   .restoreZ = true,
                   .probe = touchProbe.get(),
                   .part = slice,
                   .grip = tavolette::drawnGrip(slice, kSliceDrawn, left ? plateBreadRight.get() : nullptr)});
    }
    for (Sprite* egg : {plateEggRight.get(), plateEggLeft.get()})
        carry.add(mixing::eggFromPlate(egg, eggPlate.get(), pan, touchProbe.get(), [this, egg] { EggInPan(egg); },
                                       [this] { ShowHint(); }));
    carry.add({.object = pepperShaker.get(), .target = pan, .drop = [this] { PepperOnToast(); }, .restoreZ = true});
    carry.add({.object = saltShaker.get(), .target = pan, .drop = [this] { SaltOnToast(); }, .restoreZ = true});
    carry.add({.object = spatula.get(), .target = pan, .drop = [this] { ServeToast(); }, .carryZ = 10,
               .restoreZ = true});

    addNextButton();
    addHands();

    stove.startPanEntrance(tapHand.get());
    return true;
}

StageScene::HintLine EggToast_S2::hintLine(int state) {
    switch (state) {
        case 1: return {"z_AddButter.mp3", true};
        case 2: return {"z_AddBread.mp3"};
        case 3: return {"Add egg.mp3", true};
        case 4: return {"Add Pepper.mp3", true};
        case 5: return {"Add salt.mp3", true};
        default: return {};
    }
}

std::pair<Node*, Node*> EggToast_S2::hintTarget(int state) {
    Node* pan = stove.panZone.get();
    switch (state) {
        case 1: return {butterPlate.get(), pan};
        case 2: return {breadPlate.get(), pan};
        case 3: return {eggPlate.get(), pan};
        case 4: return {pepperShaker.get(), pan};
        case 5: return {saltShaker.get(), pan};
        default: return {nullptr, nullptr};
    }
}

bool EggToast_S2::onTouchBegan(Touch* touch, Event*) {
    const Vec2 at = touch->getLocation();
    if (stove.knobAt(at, 255)) {
        stove.switchOn(tapHand.get());
        delayThen(background.get(), 0.2f, [this] { PlateCome(); });
    }
    // Only once both toasts are on the plate.
    if (stove.knobAt(at, 253)) {
        stove.switchOff(tapHand.get());
        delayThen(background.get(), 0.3f, [this] { LevelComplete(); });
    }
    if (nextButton->getBoundingBox().containsPoint(at) && nextButton->getOpacity() == 255) pressNext();
    return true;
}

// ---- Butter ------------------------------------------------------------------------------------------------

void EggToast_S2::PlateCome() {
    hintState = 1;
    butterPlate->runAction(act::sequence({
        act::easeBackInOut(act::moveTo(1.0f, design(581, 659))),
        act::callBack([this] {
            butterPlate->setOpacity(255);
            sayLine("z_AddButter.mp3");
            ShowHint();
        }),
    }));
    delayThen(butterPlate.get(), 0.8f, [] { playEffect("pick_up_item.mp3"); });
}

void EggToast_S2::ButterInPan() {
    // The plate tips over the pan, the piece falls in, the plate leaves to the right.
    butterPlate->runAction(act::sequence({
        act::place(design(470, 611)),
        act::rotateTo(0.5f, -35),
        act::callBack([this] { plateButter->setVisible(false); }),
    }));
    flyingButter->runAction(act::sequence({
        act::delay(0.49f),
        act::place(design(470, 611)),
        act::moveTo(0.7f, panButter->getPosition()),
        act::place({10000, 10000}),
        act::callBack([this] {
            panButter->setVisible(true);
            playEffect("pick_up_tool.mp3");
            butterPlate->setRotation(0);
            butterPlate->runAction(act::easeBackInOut(act::moveTo(1.0f, design(2581, 659))));
        }),
    }));
    panButter->runAction(ButterMelt());
}

ActionPtr EggToast_S2::ButterMelt() {
    std::vector<ActionPtr> steps;
    auto jiggle = [&steps](float seconds, Vec2 by) { steps.push_back(act::moveBy(seconds, by)); };
    auto frame = [this, &steps](const char* file) {
        steps.push_back(act::callBack([this, file] { panButter->setTexture(file); }));
    };
    const Vec2 down{-5, -5}, up{5, 5};
    steps.push_back(act::delay(1.6f));
    // The second jiggle goes 25 to the right, not 5: the piece sits 20 further right until it is set in place.
    for (Vec2 by : {down, Vec2{25, 5}, down, up, down, up}) jiggle(0.25f, by);
    frame("EggToast2_butter_ani2.png");
    for (int i = 0; i < 6; ++i) jiggle(0.25f, i % 2 ? up : down);
    frame("EggToast2_butter_ani3.png");
    for (Vec2 by : {down, up, down}) jiggle(0.5f, by);
    for (Vec2 by : {up, down, up}) jiggle(0.25f, by);
    frame("EggToast2_butter_ani4.png");
    jiggle(0.5f, down);
    steps.push_back(act::moveTo(0.25f, design(397, 442)));
    for (Vec2 by : {up, down, up, down, up}) jiggle(0.25f, by);
    frame("EggToast2_butter_ani5.png");
    steps.push_back(act::callBack([this] { stove.bubbles->setVisible(true); }));
    for (int i = 0; i < 6; ++i) jiggle(0.25f, i % 2 ? up : down);
    frame("EggToast2_butter_ani6.png");
    steps.push_back(act::callBack([this] { BreadPlateCome(); }));
    return act::sequence(std::move(steps));
}

// ---- Bread -------------------------------------------------------------------------------------------------

void EggToast_S2::BreadPlateCome() {
    // The slice in the pan starts where the first one did (the frying jiggle leaves it a little higher).
    panBread->setTexture("EggToast2_pan_bread.png");
    panBread->setPosition(design(397, 437));
    hintState = 2;
    breadPlate->runAction(act::sequence({
        act::delay(0.6f),
        act::delay(0.6f),
        act::easeBackInOut(act::moveTo(2.0f, design(215, 670))),
        act::callBack([this] {
            breadPlate->setOpacity(255);
            ShowHint();
        }),
    }));
    delayThen(breadPlate.get(), 2.9f, [] { playEffect("pick_up_item.mp3"); });
    if (toastsServed > 0) plateBreadRight->setOpacity(255);
}

void EggToast_S2::BreadPlateGo() {
    breadPlate->runAction(act::easeBackInOut(act::moveTo(2.0f, design(-1215, 670))));
}

void EggToast_S2::SliceInPan(Sprite* slice) {
    slice->setPosition(10000, 10000);  // it leaves its plate for good
    panBread->setOpacity(254);
    panBread->setVisible(true);
    panBread->runAction(act::sequence({
        act::callBack([] { playEffect("pick_up_tool.mp3"); }),
        act::delay(0.2f),
        act::callBack([this] {
            EggPlateCome();
            BreadPlateGo();
        }),
    }));
}

// ---- Egg ---------------------------------------------------------------------------------------------------

void EggToast_S2::EggPlateCome() {
    crackingEgg->setTexture("Omlet1_egg_ani_1.png");
    shellLeft->setRotation(-25);
    shellRight->setRotation(25);
    panEgg->setPosition(design(397, 457));
    panEgg->setOpacity(0);
    panEgg->setVisible(true);
    hintState = 3;
    eggPlate->runAction(act::sequence({
        act::delay(0.6f),
        act::delay(0.6f),
        act::easeBackInOut(act::moveTo(2.0f, design(605, 655))),
        act::callBack([this] {
            eggPlate->setOpacity(255);
            plateEggRight->setOpacity(255);
            ShowHint();
        }),
    }));
    delayThen(eggPlate.get(), 2.8f, [] { playEffect("pick_up_item.mp3"); });
    delayThen(eggPlate.get(), 2.9f, [this] { sayLine("Add egg.mp3"); });
    if (toastsServed > 0) plateEggLeft->setOpacity(255);
}

void EggToast_S2::EggPlateGo() {
    eggPlate->runAction(act::easeBackInOut(act::moveTo(2.0f, design(1605, 655))));
}

void EggToast_S2::EggInPan(Sprite* egg) {
    // The egg was under the finger: the cracking egg starts there.
    const Vec2 at = eggPlate->convertToWorldSpace(egg->getPosition());
    egg->setPosition(10000, 10000);
    const mixing::Design d{scaleX, scaleY};
    mixing::crackEgg(crackingEgg.get(), {
        .from = at,
        .knocks = {{d(306, 407)}, {d(306, 427)}, {d(306, 407)}},
        .afterCrack = {{d(387, 649)}},
        // The second egg cracks without the sound.
        .sound = toastsServed == 0 ? "snd_crack_egg.mp3" : "",
        .soundAfterPark = true,
        .park = d(10000, 10000),
        .shells = [this] { EggPartAnimation(); },
        .done =
            [this] {
                panEgg->setOpacity(255);
                panEgg->setTexture("EggToast2_pan_bread_egg1.png");
                panEgg->runAction(act::sequence({act::delay(0.2f), act::moveTo(0.3f, design(397, 437))}));
                ToolCompleteParticle();
                EggPlateGo();
                delayThen(crackingEgg.get(), 0.5f, [this] { BreadFry(); });
            },
        .showFirst = true,
    });
}

void EggToast_S2::EggPartAnimation() {
    const mixing::Design d{scaleX, scaleY};
    mixing::openShells({.left = shellLeft.get(),
                        .right = shellRight.get(),
                        .drop = eggDrop.get(),
                        .leftAt = d(390, 662),
                        .rightAt = d(384, 662),
                        .dropFrom = d(380, 517),
                        .dropTo = d(380, 488),
                        .park = d(10000, 10000)});
}

void EggToast_S2::BreadFry() {
    // Eight seconds of jiggling in the pan; nothing can burn and the child only watches.
    static const Vec2 kFry[] = {{387, 457}, {397, 457}, {397, 451}, {397, 457}, {387, 457}, {397, 461},
                                {397, 457}, {397, 457}, {377, 461}, {387, 467}, {377, 447}, {397, 461},
                                {427, 461}, {387, 457}, {377, 447}, {397, 451}};
    std::vector<ActionPtr> steps;
    steps.push_back(act::callBack([this] {
        panBread->setTexture("EggToast2_bake_pan_bread.png");
        panEgg->setVisible(false);
    }));
    for (Vec2 p : kFry) steps.push_back(act::moveTo(0.5f, design(p.x, p.y)));
    steps.push_back(act::callBack([this] { BlackPaperCome(); }));
    panBread->runAction(act::sequence(std::move(steps)));
}

// ---- Pepper and salt ---------------------------------------------------------------------------------------

void EggToast_S2::ShakerCome(Node* shaker, const std::string& voice) {
    stove.toolCome(shaker, {.to = {593, 706}, .wait = 1.2f, .settle = 0, .sound = 2.9f, .ready = [this, voice] {
                                ShowHint();
                                sayLine(voice);
                            }});
}

void EggToast_S2::BlackPaperCome() {
    pepperParticle->setVisible(true);
    pepperPouring->setRotation(-130);
    panPepper->setVisible(false);
    panPepper->setOpacity(0);
    hintState = 4;
    ShakerCome(pepperShaker.get(), "Add Pepper.mp3");
}

void EggToast_S2::PepperOnToast() {
    pepperShaker->setPosition(10000, 100000);
    mixing::shakingPour(pepperPouring.get(), {.start = design(430, 630),
                                              .reveal = [this] { mixing::fadeInLayer(panPepper.get()); },
                                              .particle = pepperParticle.get(),
                                              .done =
                                                  [this] {
                                                      ToolCompleteParticle();
                                                      BlackPaperGo();
                                                      SaltCome();
                                                  }});
}

void EggToast_S2::BlackPaperGo() { mixing::jumpAndLeave(pepperShaker.get(), design(430, 600), design(2430, 600)); }

void EggToast_S2::SaltCome() {
    hintState = 5;
    ShakerCome(saltShaker.get(), "Add salt.mp3");
}

void EggToast_S2::SaltOnToast() {
    saltShaker->setPosition(10000, 100000);
    // The salt's particles stay with the pouring shaker off screen, ready for the second toast.
    mixing::shakingPour(saltPouring.get(), {.start = design(430, 630),
                                            .reveal = [this] { panSalt->setVisible(true); },
                                            .done =
                                                [this] {
                                                    ToolCompleteParticle();
                                                    SaltGo();
                                                    Spatula2Come();
                                                }});
}

void EggToast_S2::SaltGo() { mixing::jumpAndLeave(saltShaker.get(), design(430, 600), design(2430, 600)); }

// ---- Serving -----------------------------------------------------------------------------------------------

void EggToast_S2::Spatula2Come() {
    spatulaToast->setVisible(false);
    spatulaToast->setPosition(25, 32);
    spatulaToast->setScale(1);
    spatula->setPosition(design(2581, 698));
    spatula->setLocalZOrder(6000000);  // above everything while it comes
    stove.toolCome(spatula.get(), {.to = {473, 523}, .wait = 0.3f, .settle = 0, .sound = 2.0f, .ready = [this] {
                                       promptDrag("z_Serve.mp3", spatula.get(), stove.panZone.get());
                                   }});
}

void EggToast_S2::LastPlateCome() { lastPlate->runAction(act::easeBackInOut(act::moveTo(1.0f, design(581, 659)))); }

void EggToast_S2::LastPlateGo() { lastPlate->runAction(act::easeBackInOut(act::moveTo(1.0f, design(2581, 659)))); }

void EggToast_S2::ServeToast() {
    ++toastsServed;
    if (toastsServed == 2) {
        stove.bubbles->setVisible(false);
        panButter->setVisible(false);
        // Both toasts are on the plate: now the stove may be switched off.
        delayThen(background.get(), 2.5f, [this] {
            servedToastLeft->setVisible(true);
            stove.allowSwitchOff(tapHand.get());
        });
    } else {
        delayThen(background.get(), 1.8f, [this] { BreadPlateCome(); });
    }
    spatula->runAction(act::sequence({
        act::callBack([this] { LastPlateCome(); }),
        act::rotateTo(0.5f, 0),
        act::moveTo(0.5f, design(438, 508)),
        act::callBack([this] {
            for (Sprite* s : {panEgg.get(), panPepper.get(), panSalt.get(), panBread.get()}) s->setVisible(false);
            spatulaToast->setVisible(true);
            playEffect("pick_up_tool.mp3");
            // The toast rides above the serving plate (the spatula goes back under it once the toast is down),
            // and on the way it settles to its place and size on the plate, so that the toast shown there takes
            // over from it without a jump: the first one's place on the right, the second one's on the left.
            spatula->setLocalZOrder(11);
            const Sprite* place = toastsServed == 2 ? servedToastLeft.get() : servedToastRight.get();
            const Vec2 served = pointOfNodeAt(lastPlate.get(), design(581, 659), place->getPosition());
            const Vec2 onSpatula = localOfNodeAt(spatula.get(), design(641, 695), served);
            const float sx = place->getScaleX() * lastPlate->getScaleX() / spatula->getScaleX();
            const float sy = place->getScaleY() * lastPlate->getScaleY() / spatula->getScaleY();
            spatulaToast->runAction(act::spawn({act::moveTo(1.3f, onSpatula), act::scaleTo(1.3f, sx, sy)}));
        }),
        act::moveTo(0.5f, design(458, 528)),
        act::moveTo(0.5f, design(601, 689)),
        act::moveTo(0.3f, design(641, 695)),
        act::delay(0.2f),
        act::callBack([this] {
            spatulaToast->setVisible(false);
            servedToastRight->setVisible(true);
            playEffect("pick_up_tool.mp3");
            spatula->setLocalZOrder(10);
        }),
        act::delay(0.5f),
        act::moveTo(2.0f, design(2581, 659)),
        act::callBack([this] { LastPlateGo(); }),
    }));
}
