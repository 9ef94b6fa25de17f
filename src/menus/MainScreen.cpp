/*
 * Builds and runs the title screen. init() places the pictures and starts their timed entrance;
 * the last step of the title board's sequence calls RepeatAction(), so the endless idle movements
 * begin only once the board has landed. onTouchBegan() compares a touch with the box of each
 * button and, for play, more games, rate and share, passes the real action on as the callback of a
 * short press animation. The sound button acts at once and keeps the shared isMusic flag, its own
 * picture and both volumes in step.
 */
#include "menus/MainScreen.h"

#include "Action.h"
#include "Ads.h"
#include "Audio.h"
#include "Engine.h"
#include "app/CommonClass.h"
#include "app/Globals.h"
#include "app/GrownUpGate.h"
#include "app/SceneRegistry.h"
#include "app/SceneUtil.h"
#include "app/Settings.h"

using namespace eng;
using tavolette::named;
using tavolette::playEffect;

TAVOLETTE_REGISTER_SCENE(MainScreen)

std::shared_ptr<MainScreen> MainScreen::createScene() { return create(); }
std::shared_ptr<MainScreen> MainScreen::create() { return tavolette::createScene<MainScreen>(); }

namespace {
// Rocks about its anchor: -5 degrees, back, +5 degrees, back; forever.
ActionPtr swingForever() {
    // The four turns add up to zero, so each eight-second cycle ends at the angle it began with
    // and no tilt builds up. Every call makes a new action, because an action stores its own
    // target and progress and so cannot serve two sprites at once.
    return act::repeatForever(act::sequence(
        {act::rotateBy(2.0f, -5), act::rotateBy(2.0f, 5), act::rotateBy(2.0f, 5), act::rotateBy(2.0f, -5)}));
}
}  // namespace

bool MainScreen::init() {
    tavolette::listenToTouchesAndKeys(this);

    readScale();

    background = addSprite("MainScreen_bg.png", "background", visibleCentre(), 0);
    tavolette::delayThen(background.get(), 0.7f, [] { playEffect("WelComeTitle.mp3"); });

    // Waits far above its final height of 800 until the sequence at the end of init() brings it
    // down. The text and the eggs are its children: their positions are in the board's own
    // coordinates, without design(), and they travel and swing with it.
    titleBoard = addSprite("MainScreen_Title.png", "titleBoard", design(384, 2473), 0);
    titleText = named(Sprite::create("MainScreen_Title2.png"), "titleText");
    titleText->setScale(scaleX, scaleY);
    titleText->setPosition(270, 159);
    titleBoard->addChild(titleText, 0);
    titleEggRight = named(Sprite::create("MainScreen_TitleEgg.png"), "titleEggRight");
    titleEggRight->setPosition(484, 105);
    titleBoard->addChild(titleEggRight, 0);
    titleEggRight->runAction(act::sequence({act::delay(2.5f), act::scaleTo(0.5f, 1)}));
    titleEggLeft = named(Sprite::create("MainScreen_TitleEgg.png"), "titleEggLeft");
    titleEggLeft->setPosition(84, 105);
    titleBoard->addChild(titleEggLeft, 0);
    titleEggLeft->runAction(act::sequence({act::delay(2.5f), act::scaleTo(0.5f, 1)}));

    // The more-games sign hangs from its top edge and swings there.
    moreGamesIcon = addSprite("MoreGameIcon.png", "moreGamesIcon", design(92, 610), 3);
    moreGamesIcon->setAnchorPoint({0.5f, 1});
    moreGamesIcon->runAction(swingForever());
    moreGamesLabel = addSprite("MainScreen_more_games.png", "moreGamesLabel", design(92, 610), 3);
    moreGamesLabel->setAnchorPoint({0.5f, 1});
    moreGamesLabel->runAction(swingForever());

    playButton = addSprite("MainScreen_play_button1.png", "playButton", design(396, 575), 2);
    playSparkle = named(ParticleEffect::create("cover_play_sparkle.plist"), "playSparkle");
    playSparkle->setScale(scaleX, scaleY);
    playSparkle->setPosition(design(396, 575));
    // Hidden until play is pressed; onTouchBegan() shows it and restarts it.
    playSparkle->setVisible(false);
    addChild(playSparkle, 100);
    playButtonTop = addSprite("MainScreen_play_button2.png", "playButtonTop", design(396, 575), 2);
    if (ISIPHONE5) {
        for (auto* s : {playButton.get(), playButtonTop.get(), moreGamesIcon.get(), moreGamesLabel.get()})
            s->setScaleY(0.8f * scaleY);
    }

    // Only the picture is chosen from the flag here; the volumes change in onTouchBegan().
    soundButton = addSprite(isMusic ? "setting_3.png" : "setting_3_1.png", "soundButton", design(63, 950), 1);
    rateButton = addSprite("Mainscreen_RateUs.png", "rateButton", design(384, 982), 1);
    shareButton = addSprite("MainScreen_Share.png", "shareButton", design(705, 950), 1);

    // The dishes slide onto the table, each with a clatter as it lands.
    foodRight = addSprite("MainScreen_food2.png", "foodRight", design(1690, 350), 4);
    // Anchored at the bottom edge, so y 350 is where the dish stands. When RepeatAction() squashes
    // it, the top sinks and the base stays on the table.
    foodRight->setAnchorPoint({0.5f, 0});
    foodRight->runAction(act::sequence({act::delay(0.3f), act::moveTo(2.0f, design(690, 350)),
                                        act::callBack([] { playEffect("pick_up_item.mp3"); })}));
    tavolette::delayThen(foodRight.get(), 1.5f, [] { playEffect("pick_up_item.mp3"); });
    foodCentre = addSprite("MainScreen_food1.png", "foodCentre", design(430, 310), 4);
    foodLeft = addSprite("MainScreen_food3.png", "foodLeft", design(-706, 201), 4);
    // The back easing first pulls the dish a little away and later carries it past its place
    // before it settles. Over the 812 units from -706 to 106 that is about 30 units at either end.
    // It arrives 2.6 s in.
    foodLeft->runAction(act::sequence({act::delay(0.6f), act::easeBackInOut(act::moveTo(2.0f, design(106, 201)))}));
    tavolette::delayThen(foodLeft.get(), 1.8f, [] { playEffect("pick_up_item.mp3"); });
    foodFarLeft = addSprite("MainScreen_food4.png", "foodFarLeft", design(-590, 345), 4);
    foodFarLeft->runAction(act::sequence({act::delay(0.9f), act::easeBackInOut(act::moveTo(2.0f, design(90, 345)))}));
    tavolette::delayThen(foodFarLeft.get(), 2.1f, [] { playEffect("pick_up_item.mp3"); });

    fireParticle = named(ParticleEffect::create("firePlaceParticles.plist"), "fireParticle");
    fireParticle->setScale(scaleX, scaleY);
    fireParticle->setPosition(design(430, 270));
    addChild(fireParticle, 10);

    // The title drops from above the screen, bounces four times and lands 2.3 s in.
    auto bounce = [&](float y) { return act::easeElasticInOut(act::moveTo(0.2f, design(384, y)), 0.3f); };
    // The times add up to 0.5 + 1.0 + 4 * 0.2 = 2.3 s. The elastic easing makes each 20-unit hop
    // overshoot by about 3.5 units. The two callbacks take no time, so the sound and
    // RepeatAction() come in the same step as the last landing.
    titleBoard->runAction(act::sequence({
        act::delay(0.5f),
        act::moveTo(1.0f, design(384, 800)),
        bounce(780),
        bounce(800),
        bounce(780),
        bounce(800),
        act::callBack([] { playEffect("pick_up_item.mp3"); }),
        act::callBack([this] { RepeatAction(); }),
    }));

    AdsPlugin::get().show("home");
    return true;
}

// Runs once, from the end of the title board's entrance. The left dishes are still sliding then
// (they arrive at 2.6 and 2.9 s), which does no harm: these loops change their scale, the entrance
// their position.
void MainScreen::RepeatAction() {
    titleBoard->runAction(swingForever());
    // One axis shrinks while the other grows, so the eggs wobble like jelly instead of just
    // changing size. A cycle lasts 3.5 s with its pause.
    for (auto* egg : {titleEggRight.get(), titleEggLeft.get()}) {
        egg->runAction(act::repeatForever(act::sequence({act::scaleTo(1.0f, 0.8f, 1.2f), act::scaleTo(1.0f, 1.2f, 0.8f),
                                                         act::scaleTo(1.0f, 1, 1), act::delay(0.5f)})));
    }
    float squashed = 0.95f * scaleY;
    // The cycle ends squashed, so the 0.3 s delay at the start of the next one holds that pose.
    // The three dishes have cycles of 3.3, 2.3 and 2.4 s, which keeps them from moving in unison.
    foodRight->runAction(act::repeatForever(
        act::sequence({act::delay(0.3f), act::scaleTo(1.0f, scaleX, squashed), act::scaleTo(1.0f, scaleX, scaleY),
                       act::scaleTo(1.0f, scaleX, squashed)})));
    // In the first cycle the opening step goes from full size to full size and shows nothing; in
    // later ones it raises the dish from its squashed pose.
    foodLeft->runAction(act::repeatForever(
        act::sequence({act::scaleTo(1.0f, scaleX, scaleY), act::scaleTo(1.0f, scaleX, squashed), act::delay(0.3f)})));
    foodFarLeft->runAction(act::repeatForever(
        act::sequence({act::delay(0.4f), act::scaleTo(1.0f, scaleX, squashed), act::scaleTo(1.0f, scaleX, scaleY)})));
}

bool MainScreen::onTouchBegan(Touch* touch, Event*) {
    Vec2 at = touch->getLocation();
    // Every button whose box holds the touch acts, and none is locked after a press.
    if (playButton->getBoundingBox().containsPoint(at)) {
        playEffect("LevelComplete.mp3");
        playEffect("tap.mp3");
        playSparkle->setVisible(true);
        playSparkle->resetSystem();
        // The press uses one scale for both axes, the mean of the two: 1.0 and 1.2 give 1.1, so
        // the button shrinks to 0.88 and returns to 1.1. The scene changes after these 0.2 s.
        float uniform = (scaleX + scaleY) / 2;
        playButton->runAction(act::sequence({act::scaleTo(0.1f, 0.8f * uniform), act::scaleTo(0.1f, uniform),
                                             act::callBack([this] { ChangeScene(); })}));
    }
    if (moreGamesLabel->getBoundingBox().containsPoint(at)) {
        playEffect("tap.mp3");
        moreGamesLabel->runAction(act::sequence({act::scaleTo(0.1f, 0.8f * scaleX, 0.8f * scaleY),
                                                 act::scaleTo(0.1f, scaleX, 0.8f * scaleY),
                                                 act::callBack([this] { MoreGameClick(); })}));
        // The icon only copies the label's movement. The touch box and the callback belong to the
        // label, so one press opens the page once.
        moreGamesIcon->runAction(act::sequence(
            {act::scaleTo(0.1f, 0.8f * scaleX, 0.8f * scaleY), act::scaleTo(0.1f, scaleX, 0.8f * scaleY)}));
    }
    if (soundButton->getBoundingBox().containsPoint(at)) {
        playEffect("tap.mp3");
        auto& audio = Engine::get().audio();
        if (!isMusic) {
            isMusic = 1;
            soundButton->setTexture("setting_3.png");
            audio.setEffectsVolume(1.0f);
            audio.setBackgroundMusicVolume(1.0f);
        } else {
            isMusic = 0;
            soundButton->setTexture("setting_3_1.png");
            audio.setEffectsVolume(0);
            audio.setBackgroundMusicVolume(0);
        }
    }
    if (rateButton->getBoundingBox().containsPoint(at)) {
        playEffect("tap.mp3");
        pressBounce(rateButton.get(), [this] { RateUsLink(); });
    }
    if (shareButton->getBoundingBox().containsPoint(at)) {
        playEffect("tap.mp3");
        pressBounce(shareButton.get(), [] { CommonClass::openShareScreen(); });
    }
    return true;
}

void MainScreen::ChangeScene() {
    // The number that Loading's nextScene() maps to the dish list. The list is opened directly
    // here, without the loading bar, and LevelScreen overwrites the number once a dish or its home
    // button is pressed.
    LEVELNO = 10;
    tavolette::replaceSceneWith("LevelScreen", 1.0f);
}

void MainScreen::MoreGameClick() { tavolette::openURLForGrownUps(tavolette::settings().developerUrl); }

void MainScreen::RateUsLink() { tavolette::openURLForGrownUps(tavolette::settings().storeUrl); }

void MainScreen::onKeyReleased(int code, Event*) {
    if (code != KEY_BACK) return;
    // Sounds and timed callbacks are stopped before the engine is told to end, so that none of
    // them goes off during the shutdown.
    tavolette::stopAllEffects();
    unscheduleAllCallbacks();
    Engine::get().end();
}
