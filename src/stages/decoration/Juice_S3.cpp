/*
 * Plays in two parts, the pour and then the dressing. buildScenery slides the glass and jug in;
 * carrying the jug to the glass fires Pour, whose last step calls MainButtonCome and so passes
 * control to the shared category panels. Each choice comes back through applyItemExtras, and a tap
 * on the camera through onCameraOpening, which needs the card's sprites from buildPhotoContents.
 * FRUITENO picks the juice pictures, while JSTICKER and JSTRAW hold the two choices.
 */
#include "stages/decoration/Juice_S3.h"

#include "Action.h"
#include "Engine.h"
#include "app/Globals.h"
#include "app/SceneRegistry.h"

using namespace eng;
using tavolette::named;
using tavolette::playEffect;

TAVOLETTE_REGISTER_SCENE(Juice_S3)

std::shared_ptr<Juice_S3> Juice_S3::createScene() { return create(); }
std::shared_ptr<Juice_S3> Juice_S3::create() { return tavolette::createScene<Juice_S3>(); }

Juice_S3::Juice_S3()
    : DecorationStage({
          .background = "Decoration_bg.png",
          .praisePoint = {384, 512},
          .nextScene = "Juice_S4",
          .adBeforeNext = Ad::Full,
      }) {
    // State 1 is the pour, the only state for which hintLine has a voice and hintTarget a path,
    // from jug to glass.
    hintState = 1;

    Category sticker;
    sticker.button = "BT_sticker.png";
    sticker.startX = sticker.restX = 300;
    sticker.thumbnails = "Juice3_Pnl_1_%d.png";
    sticker.chosenImage = "Juice3_use_1_%d.png";
    sticker.voice = "dec_Sticker.mp3";
    sticker.choice = &JSTICKER;
    sticker.decorPosition = {384, 512};
    sticker.decorZ = 100;
    sticker.decorVisible = false;

    Category straw;
    straw.button = "BT_straw.png";
    straw.startX = straw.restX = 468;
    straw.thumbnails = "Juice3_Pnl_2_%d.png";
    straw.chosenImage = "Juice3_use_2_%d.png";
    straw.voice = "dec_Straw.mp3";
    straw.choice = &JSTRAW;
    straw.decorPosition = {400, 565};
    // Z 10 puts the straw between servedGlass at 9 and the glass at 12, which carries the juice
    // and the front; the sticker's 100 keeps it above them all.
    straw.decorZ = 10;
    straw.decorVisible = false;

    // The order fixes the category numbers, sticker 1 and straw 2, and buildPhotoContents fills
    // photoDecorSprites by the same numbers.
    decoration.categories = {sticker, straw};
    decoration.cellWidth = 120;
    decoration.panelPark = {384, 2703};
    decoration.panelParkTime = 1.0f;
    // Just longer than panelParkTime, so the panels have reached the park before the chosen one
    // starts down.
    decoration.panelDelay = 1.01f;
    decoration.unlockDelay = 2.02f;
    decoration.enterOnStart = false;  // the pour brings the buttons in
    decoration.announceDelayInButtonsCome = 0.7f;
    decoration.chosenMark = ChosenMark::Visible;
    decoration.choiceUpdatesPhoto = false;  // the camera refreshes the card instead
    decoration.enableNextOnChoice = false;
    decoration.walkGoesOnWithNextItem = true;
    decoration.rateButtonSound = false;
}

void Juice_S3::buildScenery() {
    const int fruit = FRUITENO;

    glass = named(Sprite::create("Juice3_GlassBack.png"), "glass");
    glass->setScale(scaleX, scaleY);
    glass->setPosition(design(-1099, 367));
    glass->setOpacity(254);
    addChild(glass, 12);
    // The glass waits 2.6 s and slides for 2.0 s, landing at 4.6 s. The jug is in place at 2.6 s,
    // but its hint waits until 4.8 s, when the glass is there to point at.
    glass->runAction(act::sequence({act::delay(0.6f), act::delay(2.0f),
                                    act::easeElasticInOut(act::moveTo(2.0f, design(199, 367)), 0.3f)}));
    glass->runAction(act::sequence({act::delay(2.2f), act::callBack([] { playEffect("pick_up_item.mp3"); })}));

    jug = named(Sprite::create("Juice2_jug_back.png"), "jug");
    jug->setScale(scaleX, scaleY);
    jug->setPosition(design(2565, 382));
    jug->setOpacity(254);
    carry.add({.object = jug.get(), .target = glass.get(), .drop = [this] { Pour(); }});
    addChild(jug, 10);
    jug->runAction(act::sequence({act::delay(0.6f), act::moveTo(2.0f, design(565, 382)),
                                  act::callBack([this] { jug->setOpacity(255); }), act::delay(2.2f),
                                  act::callBack([this] { ShowHint(); })}));
    jug->runAction(act::sequence({act::delay(2.2f), act::callBack([] { playEffect("pick_up_item.mp3"); })}));

    jugMixture = named(Sprite::create(eng::format("Juice2_FruiteMixture_%d_4.png", fruit)), "jugMixture");
    jugMixture->setPosition(110, 0);
    jugMixture->setAnchorPoint({0.5f, 0});
    jug->addChild(jugMixture, 0);

    pourStream = named(Sprite::create(eng::format("Juice3_Plist_%d_1.png", fruit)), "pourStream");
    pourStream->setPosition(77, 215);
    pourStream->setVisible(false);
    glass->addChild(pourStream, 0);
    pourStream->runAction(act::repeatForever(act::frameAnimation(
        {eng::format("Juice3_Plist_%d_2.png", fruit), eng::format("Juice3_Plist_%d_1.png", fruit)}, 0.1f)));

    jugFront = named(Sprite::create("Juice2_jug_frant.png"), "jugFront");
    jugFront->setPosition(110, 136);
    jug->addChild(jugFront, 0);

    servedGlass = named(Sprite::create("Juice3_GlassBack.png"), "servedGlass");
    servedGlass->setScale(scaleX, scaleY);
    servedGlass->setPosition(design(384, 512));
    servedGlass->setVisible(false);
    addChild(servedGlass, 9);

    glassJuice = named(Sprite::create(eng::format("Juice3_Glass_%d.png", fruit)), "glassJuice");
    glassJuice->setPosition(77, 0);
    glassJuice->setAnchorPoint({0.5f, 0});
    // Zero height on a bottom anchor: Pour's scale to 1, 1 makes the juice rise from the bottom of
    // the glass.
    glassJuice->setScale(0.7f, 0);
    glass->addChild(glassJuice, 0);

    glassFront = named(Sprite::create("Juice3_GlassFront.png"), "glassFront");
    glassFront->setPosition(77, 115);
    glass->addChild(glassFront, 0);
}

void Juice_S3::buildOverlays() { addHands(); }

StageScene::HintLine Juice_S3::hintLine(int state) {
    if (state == 1) return {"z_PourJuice.mp3"};
    return {};
}

std::pair<Node*, Node*> Juice_S3::hintTarget(int state) {
    // Once the juice is poured there is nothing left to show, also for a hint that was still on its way.
    if (state != 1 || pourStarted) return {nullptr, nullptr};
    return {jug.get(), glass.get()};
}

void Juice_S3::Pour() {
    // Set before the hint is taken down, so hintTarget already returns nothing to a hint that asks
    // from now on.
    pourStarted = true;
    endPrompt();
    // A hint loop that set off while the jug was still held would sweep over the glass for ever.
    HideHint();
    jug->setLocalZOrder(10);
    const int fruit = FRUITENO;
    // The effect's id is known only once the pour callback runs, but the stopping callback is
    // built now, so both share this cell; a plain copy would still hold 0.
    auto pourId = std::make_shared<unsigned>(0);  // its end stops this loop alone
    // Two timelines run side by side. The jug tilts until 0.3 s, sounds until 2.4 s, is upright at
    // 2.7 s and gone at 3.7 s. The juice rises from 0.3 s to 2.3 s and then hides the stream, so
    // changing one set of times means changing the other.
    jug->runAction(act::sequence({
        act::place(design(319, 617)),
        act::rotateTo(0.3f, -70),
        act::callBack([this, fruit, pourId] {
            pourStream->setVisible(true);
            jugMixture->setTexture(eng::format("Juice2_FruiteMixture_%d_5.png", fruit));
            *pourId = playEffect("snd_Water.mp3", true);
        }),
        act::delay(2.1f),
        act::callBack([pourId] { eng::Engine::get().audio().stopEffect(*pourId); }),
        act::rotateTo(0.3f, 0),
        act::callBack([this, fruit] { jugMixture->setTexture(eng::format("Juice2_FruiteMixture_%d_4.png", fruit)); }),
        act::moveTo(1.0f, design(1319, 617)),
        act::callBack([this] {
            // Started from the jug's sequence so that the glass moves to the middle only after the
            // jug has left. With enterOnStart false, this is where the category buttons are called
            // in.
            glass->runAction(act::sequence({act::moveTo(0.5f, design(384, 512)),
                                            act::callBack([this] { ToolCompleteParticle(); }),
                                            act::callBack([this] { MainButtonCome(); })}));
        }),
    }));
    glassJuice->runAction(act::sequence({act::delay(0.3f), act::scaleTo(2.0f, 1, 1),
                                         act::callBack([this] { pourStream->setVisible(false); })}));
}

// Runs on every choice and ignores which one it was; repeating it just sets the same picture and
// visibility again.
void Juice_S3::applyItemExtras(int, int) {
    glass->setTexture("Juice3_GlassBackDummy.png");
    servedGlass->setVisible(true);
}

void Juice_S3::buildPhotoContents() {
    photoGlass = named(Sprite::create("Juice3_GlassBack.png"), "photoGlass");
    photoGlass->setPosition(384, 368);
    photoGlass->setOpacity(254);
    photoCard->addChild(photoGlass, 12);

    photoStraw = named(Sprite::create(eng::format("Juice3_use_2_%d.png", JSTRAW)), "photoStraw");
    photoStraw->setPosition(97, 155);
    photoGlass->addChild(photoStraw);

    photoJuiceBar =
        named(ProgressIndicator::create(Sprite::create(eng::format("Juice3_Glass_%d.png", FRUITENO))), "photoJuiceBar");
    photoJuiceBar->setType(ProgressIndicator::Type::Bar);
    // The bar varies in height alone and fills from the bottom, so 90 percent shows the lower nine
    // tenths of the juice.
    photoJuiceBar->setAnchorPoint({0.5f, 1});
    photoJuiceBar->setBarChangeRate({0, 1});
    photoJuiceBar->setMidpoint({0, 0});
    photoJuiceBar->setPosition(77, 235);
    photoJuiceBar->setPercentage(90);
    photoGlass->addChild(photoJuiceBar);

    photoGlassFront = named(Sprite::create("Juice3_GlassFront.png"), "photoGlassFront");
    photoGlassFront->setPosition(77, 115);
    photoGlass->addChild(photoGlassFront);

    photoSticker = named(Sprite::create(eng::format("Juice3_use_1_%d.png", JSTICKER)), "photoSticker");
    photoSticker->setPosition(77, 115);
    photoGlass->addChild(photoSticker);

    photoDecorSprites[1] = photoSticker;
    photoDecorSprites[2] = photoStraw;
}

// The choices may have changed since the card was built, so both pictures are loaded again; the
// juice keeps the fruit it was built with.
void Juice_S3::onCameraOpening() {
    photoStraw->setTexture(eng::format("Juice3_use_2_%d.png", JSTRAW));
    photoSticker->setTexture(eng::format("Juice3_use_1_%d.png", JSTICKER));
}

void Juice_S3::ChangeScene() { ChangeSceneJ3(); }

// The qualified call goes straight to the base; a plain ChangeScene() would return to the override
// above and recurse without end.
void Juice_S3::ChangeSceneJ3() { StageScene::ChangeScene(); }
