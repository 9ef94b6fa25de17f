#include "stages/cooking/EggToast_S1.h"

#include "Action.h"
#include "Engine.h"
#include "app/SceneRegistry.h"
#include "app/SceneUtil.h"

using namespace eng;
using tavolette::addChildSprite;
using tavolette::delayThen;
using tavolette::playEffect;

TAVOLETTE_REGISTER_SCENE(EggToast_S1)

namespace {
// On its plates a slice is as big as on the work place; the two on a plate lie one over the other.
constexpr float kSliceOnPlate = 1 / 0.45f;
// The slice fills the middle 120 x 119 of its picture (the picture's box is the work place's): a slice on a
// plate is taken by what it draws. While the left slice lies over the right one, a finger on either takes the
// left one, which comes first; then the right one by its own.
constexpr eng::Size kSliceDrawn{120, 119};
}  // namespace

EggToast_S1::EggToast_S1()
    : StageScene({
          .levelParticlePoint = {384, 512},
          .levelParticleZ = 10000,
          .nextEaseBackInOut = true,
          .nextButtonPark = {1705, 860},
          .showHintStopsHand = true,
          .nextScene = "EggToast_S2",
          .adBeforeNext = Ad::Full,
      }) {}

std::shared_ptr<EggToast_S1> EggToast_S1::createScene() { return create(); }
std::shared_ptr<EggToast_S1> EggToast_S1::create() { return tavolette::createScene<EggToast_S1>(); }

bool EggToast_S1::init() {
    if (!initStage()) return false;

    breadPlate = addSprite("Omlet3_plate.png", "breadPlate", design(-1605, 670), 3);
    breadPlate->setScale(0.45f * scaleX, 0.45f * scaleY);
    breadPlate->setOpacity(254);
    plateBreadRight = addChildSprite(breadPlate.get(), "EggToast1_bread.png", "plateBreadRight", {278, 156}, 3);
    plateBreadRight->setScale(kSliceOnPlate);
    plateBreadRight->setOpacity(254);
    plateBreadLeft = addChildSprite(breadPlate.get(), "EggToast1_bread.png", "plateBreadLeft", {150, 176}, 3);
    plateBreadLeft->setScale(kSliceOnPlate);
    plateBreadLeft->setOpacity(254);

    // One slice on the work place at a time; invisible (opacity 0) while none is there.
    workBread = addSprite("EggToast1_bread.png", "workBread", design(367, 367), 2);
    workBread->setOpacity(0);
    breadCutout = addSprite("EggToast1_bread_inner_part.png", "breadCutout", design(367, 367), 1000);
    breadCutout->setVisible(false);
    mould = addSprite("EggToast1_round_mold.png", "mould", design(1637, 370), 3);
    mould->setOpacity(254);

    readyPlate = addSprite("Omlet3_plate.png", "readyPlate", design(2605, 670), 3);
    readyPlate->setScale(0.45f * scaleX, 0.45f * scaleY);
    readyPlate->setOpacity(254);
    readyBreadLeft = addChildSprite(readyPlate.get(), "EggToast1_hole_bread.png", "readyBreadLeft", {150, 176}, 3);
    readyBreadLeft->setScale(kSliceOnPlate);
    readyBreadLeft->setVisible(false);
    readyBreadRight = addChildSprite(readyPlate.get(), "EggToast1_hole_bread.png", "readyBreadRight", {278, 156}, 3);
    readyBreadRight->setScale(kSliceOnPlate);
    readyBreadRight->setVisible(false);

    // Only its box is used: a slice drops as soon as this square under the finger touches the work place.
    touchProbe = addSprite("CloseNormal.png", "touchProbe", {10000, 100000}, -100);

    // The slices come off the plate (the plate keeps the marker; the right slice, under the left one, is ready
    // once the left is done); the slice drops by the probe, the mould and the holed slice by the finger itself.
    for (Sprite* slice : {plateBreadLeft.get(), plateBreadRight.get()}) {
        const bool left = slice == plateBreadLeft.get();
        carry.add({.object = breadPlate.get(),
                   .target = workBread.get(),
                   .drop = [this, slice] { SliceOnWorkPlace(slice); },
                   .test = tavolette::DropTest::Probe,
                   .canPick = [this, left] { return plateBreadRight->getOpacity() == (left ? 254 : 255); },
                   .restoreZ = true,
                   .probe = touchProbe.get(),
                   .part = slice,
                   .grip = tavolette::drawnGrip(slice, kSliceDrawn, left ? plateBreadRight.get() : nullptr)});
    }
    carry.add({.object = mould.get(), .target = workBread.get(), .drop = [this] { CutBread(); }, .carryZ = 10000,
               .restoreZ = true});
    carry.add({.object = workBread.get(), .target = readyPlate.get(), .drop = [this] { DeliverBread(); },
               .restoreZ = true});

    addNextButton();
    addHands();

    hintState = 1;
    breadPlate->runAction(act::sequence({
        act::delay(0.6f),
        act::delay(0.6f),
        act::easeBackInOut(act::moveTo(2.0f, design(215, 650))),
        act::callBack([this] {
            breadPlate->setOpacity(255);
            ShowHint();
        }),
    }));
    delayThen(breadPlate.get(), 3.6f, [] { playEffect("pick_up_item.mp3"); });
    return true;
}

StageScene::HintLine EggToast_S1::hintLine(int state) {
    switch (state) {
        case 1: return {"z_TakeBread.mp3"};
        case 2: return {"z_CutBread.mp3"};
        case 3: return {"z_Serve.mp3"};
        default: return {};
    }
}

std::pair<Node*, Node*> EggToast_S1::hintTarget(int state) {
    switch (state) {
        case 1: return {breadPlate.get(), workBread.get()};
        case 2: return {mould.get(), workBread.get()};
        case 3: return {workBread.get(), readyPlate.get()};
        default: return {nullptr, nullptr};
    }
}

bool EggToast_S1::onTouchBegan(Touch* touch, Event*) {
    // Not locked by a first press: a second one bounces again (the scene still changes once).
    if (nextButton->getBoundingBox().containsPoint(touch->getLocation()) && nextButton->getOpacity() == 255)
        pressNext();
    return true;
}

void EggToast_S1::SliceOnWorkPlace(Sprite* slice) {
    // The slice leaves the plate for good; the one on the work place is seen but cannot be taken yet.
    slice->setPosition(10000, 10000);
    workBread->setOpacity(254);
    workBread->setLocalZOrder(carry.homeZOrder());
    MauldCome();
}

void EggToast_S1::MauldCome() {
    hintState = 2;
    mould->runAction(act::sequence({
        act::delay(0.6f),
        act::easeBackInOut(act::moveTo(2.0f, design(637, 370))),
        act::callBack([this] {
            mould->setOpacity(255);
            ShowHint();
        }),
    }));
    delayThen(mould.get(), 2.0f, [] { playEffect("pick_up_item.mp3"); });
}

void EggToast_S1::CutBread() {
    const Vec2 onBread = workBread->getPosition();
    // It presses twice and leaves to the right, staying above everything.
    mould->runAction(act::sequence({
        act::easeBackInOut(act::moveTo(0.2f, onBread)),
        act::moveBy(0.2f, {0, 5}),
        act::moveBy(0.2f, {0, -5}),
        act::moveBy(0.2f, {0, 5}),
        act::moveBy(0.2f, {0, -5}),
        act::moveTo(1.0f, design(1637, 370)),
    }));
    breadCutout->runAction(act::sequence({
        act::delay(0.4f),
        act::show(),
        act::place(onBread),
        act::delay(1.6f),
        act::callBack([this] {
            workBread->setTexture("EggToast1_hole_bread.png");
            breadCutout->setVisible(true);
        }),
        act::moveBy(2.0f, {2500 * scaleX, 0}),
        act::callBack([this] {
            workBread->setOpacity(255);
            ReadyPlateCome();
        }),
    }));
}

void EggToast_S1::ReadyPlateCome() {
    hintState = 3;
    // The second time the plate is already there: the step is asked for at once.
    if (onScreen(readyPlate.get())) promptHintStep();
    readyPlate->runAction(
        act::sequence({act::delay(0.6f), act::easeBackInOut(act::moveTo(2.0f, design(517, 650)))}));
    delayThen(readyPlate.get(), 2.3f, [this] {
        playEffect("pick_up_item.mp3");
        // The second time the plate is already there and the slice may be on it before this: no hint then.
        if (workBread->getOpacity() == 255) ShowHint();
    });
}

void EggToast_S1::DeliverBread() {
    workBread->setPosition(carry.homePosition());
    workBread->setOpacity(0);
    ++breadsDone;
    if (breadsDone == 1) {
        readyBreadLeft->setVisible(true);
        hintState = 1;
        plateBreadRight->setOpacity(255);
        breadPlate->setOpacity(255);
        workBread->setTexture("EggToast1_bread.png");
        ShowHint();
        return;
    }
    HideHint();
    readyBreadRight->setVisible(true);
    delayThen(this, 0.3f, [this] { LevelComplete(); });
}
