/*
 * Runs the pan stage as a chain of callbacks in which the end of one step starts the next. The
 * stove, the oil and the bowl come once; then scooping, pouring, flipping and serving go round
 * until pancakesDone reaches four, and the knob may be turned off. Taps arrive in onTouchBegan,
 * while drags go through the carry entries made in init, whose drop callbacks start the
 * animations. Opacity doubles as state: 255 means ready, 254 idle and 253 a spoon full of batter,
 * values too close for the eye to tell apart.
 */
#include "stages/cooking/Pancake_S2.h"

#include "Action.h"
#include "Engine.h"
#include "app/SceneRegistry.h"
#include "app/SceneUtil.h"

using namespace eng;
using tavolette::addChildSprite;
using tavolette::delayThen;
using tavolette::playEffect;

TAVOLETTE_REGISTER_SCENE(Pancake_S2)

namespace {
ActionPtr fry() {
    return act::callBack([] { playEffect("snd_fry.mp3"); });
}
// Sprite and file name are kept as bare pointers until the action runs, so the sprite must outlive
// the sequence and the name must be a string literal.
ActionPtr image(Sprite* sprite, const char* file) {
    return act::callBack([sprite, file] { sprite->setTexture(file); });
}
const Vec2 kParked{10000, 10000};
// The name holds no-break spaces (U+00A0) except for the plain one between "into" and "the". Typed
// again with ordinary spaces it would be a different file name.
const char* const kPourVoice = "Pour\u00A0batter\u00A0into the\u00A0pan.mp3";
}  // namespace

// Designated initializers have to follow the order in which the fields are declared, so a new
// setting goes in at its place and not simply at the end.
Pancake_S2::Pancake_S2()
    : StageScene({
          .levelParticleZ = 100,
          .nextEaseBackInOut = true,
          .hintHandScale = 1.0f,
          .hintHandZ = 500,
          .hasTapHand = true,
          .nextScene = "Pancake_S3",
      }) {}

std::shared_ptr<Pancake_S2> Pancake_S2::createScene() { return create(); }
std::shared_ptr<Pancake_S2> Pancake_S2::create() { return tavolette::createScene<Pancake_S2>(); }

bool Pancake_S2::init() {
    if (!initStage()) return false;

    // The stove comes first because the lines below use its parts: the carry entries take plain
    // pointers to the bottle and the pan zone, which must exist by then.
    stove.build(this, scaleX, scaleY, {.panZoneScale = 5});

    promptStove(stove);
    stove.addOil(12);

    batterBowl = addSprite("Omlet1_bowl_back.png", "batterBowl", design(-1170, 698), 20);
    batterBowl->setScale(0.6f * scaleX, 0.6f * scaleY);
    batterBowl->setOpacity(254);
    bowlBatter = addChildSprite(batterBowl.get(), "Pancake1_BowlMixtureAni5.png", "bowlBatter", {184, 140}, 20);
    batterBowlFront = addChildSprite(batterBowl.get(), "Omlet1_bowl_front.png", "batterBowlFront", {184, 140}, 20);

    panPancake = addSprite("Pancake2_pan_ani1.png", "panPancake", design(397, 437), 14);
    // At scale 0 the pancake is in the pan but cannot be seen; PourBatter grows it, and
    // CheckCompletion shrinks it back to 0 for the next round.
    panPancake->setScale(0);
    stove.addBubbles();

    batterSpoon = addSprite("Pancake2_spoon.png", "batterSpoon", design(-581, 698), 20);
    batterSpoon->setOpacity(254);
    spoonBatter = addChildSprite(batterSpoon.get(), "Pancake2_spoonliquid.png", "spoonBatter", {100, 93}, 20);
    spoonBatter->setOpacity(0);

    flipSpatula = stove.addSpatula("flipSpatula");
    serveSpatula = stove.addSpatula("serveSpatula");
    spatulaPancake = addChildSprite(serveSpatula.get(), "Pancake2_PlatePanCake.png", "spatulaPancake", {10, 32}, 20);
    spatulaPancake->setVisible(false);

    auto plate = stove.addServingPlate();
    for (int i = 0; i < 4; ++i) {
        // All four pancakes of the stack are made now and stay hidden, each 40 units above the one
        // before: y is 136, 176, 216 and 256. Names count from 1, the array from 0.
        platePancakes[i] = tavolette::named(Sprite::create("Pancake2_PlatePanCake.png"), "platePancakes", i + 1);
        platePancakes[i]->setPosition(208.5f, 136.0f + 40.0f * i);
        platePancakes[i]->setScale(2);
        platePancakes[i]->setVisible(false);
        plate->addChild(platePancakes[i], 10);
    }

    // Every tool goes to the pan. Only the oil bottle hides its hint when taken and brings it back when let go
    // early; the full spoon stops the pointing hand and parks it, and comes home still full (253); the
    // spatulas come home ready again.
    carry.add({.object = stove.oilBottle.get(), .target = stove.panZone.get(), .drop = [this] { PourOil(); },
               .restoreZ = true});
    // With ready at 253 the spoon can be carried only after ScoopBatter has filled it. At 255 the
    // same spoon answers to a tap instead, so the two gestures never compete.
    carry.add({.object = batterSpoon.get(), .target = stove.panZone.get(), .drop = [this] { PourBatter(); },
               .ready = 253,
               .picked =
                   [this] {
                       hintHand->stopAllActions();
                       hintHand->setPosition(kParked);
                   },
               .home = [this] { batterSpoon->setOpacity(253); },
               .restoreZ = true,
               .hint = false});
    // A carry height of 13 is one below the pancake's 14, which lets the spatula slide in under
    // it.
    carry.add({.object = flipSpatula.get(), .target = stove.panZone.get(), .drop = [this] { FlipPancake(); },
               .carryZ = 13,
               .home = [this] { flipSpatula->setOpacity(255); },
               .restoreZ = true,
               .hint = false});
    carry.add({.object = serveSpatula.get(), .target = stove.panZone.get(), .drop = [this] { ServePancake(); },
               .carryZ = 13,
               .home = [this] { serveSpatula->setOpacity(255); },
               .restoreZ = true,
               .hint = false});

    addNextButton();
    addHands();
    stove.startPanEntrance(tapHand.get());
    return true;
}

StageScene::HintLine Pancake_S2::hintLine(int state) {
    if (state == 1) return {"Add oil to pan.mp3", true};
    return {};
}

std::pair<Node*, Node*> Pancake_S2::hintTarget(int state) {
    // State 1 is the oil step, set in StoveOn. The later steps ask for their gesture through
    // promptTap and promptDrag, so they need no target here.
    if (state == 1) return {stove.oilBottle.get(), stove.panZone.get()};
    return {nullptr, nullptr};
}

bool Pancake_S2::onTouchBegan(Touch* touch, Event*) {
    const Vec2 at = touch->getLocation();
    // Each check reads the opacity that the earlier steps left behind, so a touch in the middle of
    // an animation finds nothing ready and does nothing.
    if (stove.knobAt(at, 255)) StoveOn();
    // A tap on the empty spoon scoops batter; the full spoon (253) is carried by the table.
    if (batterSpoon->getOpacity() == 255 && batterSpoon->getBoundingBox().containsPoint(at)) ScoopBatter();
    if (stove.knobAt(at, 253)) StoveOff();
    if (nextButton->getOpacity() == 255 && nextButton->getBoundingBox().containsPoint(at)) pressNext();
    return true;
}

void Pancake_S2::StoveOn() {
    stove.switchOn(tapHand.get());
    // Set before the bottle is sent for, because the ShowHint call at its arrival looks up target
    // and line by this state.
    hintState = 1;
    stove.oilCome(2.0f, [this] { ShowHint(); });
}

void Pancake_S2::PourOil() {
    stove.pourOil(design(461, 678), false, [this] { BowlCome(); }, [this] { ToolCompleteParticle(); });
}

void Pancake_S2::BowlCome() {
    // The spoon sets off after 0.3 + 2.0 + 0.1 = 2.4 s, when the bowl has come to rest. The bowl
    // stays for all four pancakes, so later rounds start at SpoonCome.
    batterBowl->runAction(act::sequence({
        act::delay(0.3f),
        act::easeBackInOut(act::moveTo(2.0f, design(170, 698))),
        act::delay(0.1f),
        act::callBack([this] { SpoonCome(); }),
    }));
    delayThen(batterBowl.get(), 2.0f, [] { playEffect("pick_up_item.mp3"); });
}

void Pancake_S2::SpoonCome() {
    // PourBatter leaves the spoon far out on the right. It is hidden while it jumps back to the
    // left, so that each round can begin with the same entrance.
    batterSpoon->runAction(act::sequence({
        act::hide(),
        act::place(design(-581, 698)),
        act::show(),
        act::easeBackInOut(act::moveTo(1.0f, design(226, 765))),
        act::callBack([this] { tapHand->setPosition(design(316, 772)); }),
        act::delay(0.2f),
        act::callBack([this] {
            // Only now does the spoon answer to a tap; during the flight it is still at 253 or
            // 254.
            batterSpoon->setOpacity(255);
            promptTap("z_TapSpoon.mp3", batterSpoon.get(), false, design(316, 772));
        }),
    }));
    delayThen(batterSpoon.get(), 0.7f, [] { playEffect("pick_up_item.mp3"); });
}

void Pancake_S2::ScoopBatter() {
    // The number of pancakes already served, 0 to 3, tells which scoop this is.
    const float n = static_cast<float>(pancakesDone);
    playEffect("pick_up_tool.mp3");
    // Dropping to 254 at once keeps a second tap from scooping again while the spoon is filling.
    batterSpoon->setOpacity(254);
    tapHand->setPosition(kParked);
    batterSpoon->runAction(act::sequence({
        act::spawn({act::rotateTo(0.3f, -10), act::moveBy(0.3f, {0, 10 * n - 10})}),
        act::spawn({act::rotateTo(0.3f, 0), act::moveBy(0.3f, {0, 10 * n + 10})}),
    }));
    // The spoon's dip lasts 0.6 s and this sequence 0.8 s, so the spoon is at rest before 253 lets
    // it be carried.
    spoonBatter->runAction(act::sequence({
        act::fadeIn(0.7f),
        act::delay(0.1f),
        act::callBack([this] {
            MoveHandIndication(design(316, 772), design(380, 447));
            batterSpoon->setOpacity(253);
            promptBatter();
        }),
    }));
    // The batter in the bowl shrinks a tenth and sinks 10 units with every scoop.
    const float left = 1.0f - 0.1f * (n + 1);
    // The size is absolute and the sinking relative: the four scoops scale the batter to 0.9, 0.8,
    // 0.7 and 0.6, and lower it by 40 units altogether.
    bowlBatter->runAction(act::sequence({
        act::delay(0.4f),
        act::spawn({act::scaleTo(0.7f, left), act::moveBy(0.7f, {0, -10})}),
    }));
}

void Pancake_S2::promptBatter() {
    // The callback brings back the pointing hand, which picking up the spoon had stopped and
    // parked out of sight.
    promptDrag(kPourVoice, batterSpoon.get(), stove.panZone.get(), false,
               [this] {
                   MoveHandIndication(design(316, 772), design(380, 447));
                   hintHand->setVisible(true);
               });
}

void Pancake_S2::PourBatter() {
    Sprite* pancake = panPancake.get();
    // The spoon snaps to its pouring place and waits 1.8 s, just longer than the 0.2 + 1.5 s its
    // batter takes to fade, so it leaves empty.
    batterSpoon->runAction(act::sequence({
        act::place(design(462, 527)),
        act::delay(1.8f),
        act::moveTo(2.0f, design(10462, 507)),
    }));
    spoonBatter->runAction(act::sequence({act::delay(0.2f), act::fadeOut(1.5f)}));
    // The pancake spreads over the same 1.7 s in which the spoon empties. It bubbles at 1.9 s,
    // changes its picture at 4.9 s and 7.9 s, and calls the spatula at 8.2 s.
    panPancake->runAction(act::sequence({
        act::delay(0.2f),
        act::scaleTo(1.5f, scaleX, scaleY),
        fry(),
        act::delay(0.2f),
        act::callBack([this] {
            stove.bubbles->setVisible(true);
            ToolCompleteParticle();
        }),
        fry(),
        act::delay(3.0f),
        fry(),
        image(pancake, "Pancake2_pan_ani2.png"),
        act::delay(3.0f),
        fry(),
        image(pancake, "Pancake2_pan_ani3.png"),
        fry(),
        act::delay(0.3f),
        act::callBack([this] { SpatulaCome(); }),
    }));
}

void Pancake_S2::SpatulaCome() {
    stove.toolCome(flipSpatula.get(), {.to = {438, 508}, .ease = false, .ready = [this] {
                                           promptDrag("z_Flip.mp3", flipSpatula.get(), stove.panZone.get());
                                       }});
}
void Pancake_S2::Spatula2Come() {
    stove.toolCome(serveSpatula.get(), {.to = {438, 508}, .ease = false, .ready = [this] {
                                            promptDrag("z_Serve.mp3", serveSpatula.get(), stove.panZone.get());
                                        }});
}
void Pancake_S2::PlateCome() { stove.plateCome(); }

void Pancake_S2::FlipPancake() {
    Sprite* pancake = panPancake.get();
    // The spatula reaches the pan after 1.0 s and holds still for 1.5 s while the pancake is in
    // the air, then leaves to the right.
    flipSpatula->runAction(act::sequence({
        act::rotateTo(0.5f, 0),
        act::moveTo(0.5f, design(438, 508)),
        act::delay(1.5f),
        act::moveTo(0.5f, design(458, 568)),
        act::moveTo(1.0f, design(1408, 688)),
    }));
    // The fall back into the pan with its little shake: the drop of 150 in 0.5 s and three wobbles of 5 in
    // and out over 1.5 s, added together (moves of one sprite do not stack, so the sum is walked in three
    // legs that end where the pancake started).
    const float wx = 5 * scaleX, wy = 5 * scaleY;
    // At scale 1 the legs are (-10, -160), (-5, -5) and (15, 15). They add up to (0, -150), which
    // cancels the rise of 150 exactly; a change to one leg has to be made good in another, or the
    // pancake drifts with every flip.
    std::vector<ActionPtr> landing{
        act::callBack([pancake] {
            for (int i = 0; i < 6; ++i) playEffect("snd_fry.mp3");
            pancake->setTexture("Pancake2_pan_ani2.png");
            pancake->setTexture("Pancake2_pan_ani2.png");
        }),
        act::moveBy(0.5f, {-2 * wx, -150 * scaleY - 2 * wy}),
        act::moveBy(0.25f, {-wx, -wy}),
        act::moveBy(0.75f, {3 * wx, 3 * wy}),
    };
    // The pancake rises, narrows to a fifth of its width and changes its picture while it is that
    // thin, so widening again looks like showing the other side. The two turns of 45 and -45
    // cancel out. Landing ends at 3.2 s and the second spatula is called at 9.5 s.
    panPancake->runAction(act::sequence({
        act::delay(0.7f),
        act::spawn({act::rotateBy(0.25f, 45), act::moveBy(0.25f, {0, 150 * scaleY})}),
        act::scaleTo(0.25f, 0.2f * scaleX, scaleY),
        act::rotateBy(0.25f, -45),
        image(pancake, "Pancake2_pan_ani2.png"),
        act::scaleTo(0.25f, scaleX, scaleY),
        fry(),
        act::sequence(std::move(landing)),
        fry(),
        act::delay(3.0f),
        image(pancake, "Pancake2_pan_ani3.png"),
        fry(),
        act::delay(3.0f),
        fry(),
        image(pancake, "Pancake2_pan_ani4.png"),
        fry(),
        act::delay(0.3f),
        act::callBack([this] { Spatula2Come(); }),
    }));
}

void Pancake_S2::ServePancake() {
    serveSpatula->runAction(act::sequence({
        act::callBack([this] { PlateCome(); }),
        act::rotateTo(0.5f, 0),
        act::moveTo(0.5f, design(508, 508)),
        act::callBack([this] {
            // The pancake in the pan and the one on the spatula change places in a single
            // callback, so there is never a frame with both or with neither.
            playEffect("pick_up_tool.mp3");
            panPancake->setVisible(false);
            spatulaPancake->setVisible(true);
        }),
        act::moveTo(0.5f, design(528, 558)),
        act::moveTo(0.5f, design(601, 689)),
        act::moveTo(0.3f, design(641, 695)),
        act::callBack([] { playEffect("pick_up_item.mp3"); }),
        act::delay(0.2f),
        act::callBack([this] {
            spatulaPancake->setVisible(false);
            PlatePanCakeVisible();
        }),
        act::delay(0.5f),
        act::moveTo(2.0f, design(2581, 659)),
        act::callBack([this] { CheckCompletion(); }),
    }));
}

void Pancake_S2::PlatePanCakeVisible() {
    // The guard keeps the index within the four sprites. The count goes up first, so the first
    // pancake served shows element 0.
    if (pancakesDone >= 4) return;
    ++pancakesDone;
    platePancakes[pancakesDone - 1]->setVisible(true);
}

void Pancake_S2::CheckCompletion() {
    // Before the spoon returns, the pan pancake is made raw again: first picture, scale 0, and
    // visible, since ServePancake had hidden it. Without the last step the next pour would show
    // nothing.
    if (pancakesDone <= 3) {
        panPancake->setTexture("Pancake2_pan_ani1.png");
        panPancake->setScale(0);
        panPancake->setVisible(true);
        delayThen(panPancake.get(), 0.2f, [this] { SpoonCome(); });
        return;
    }
    // Reached with the fourth pancake: the knob is released for switching off and no new round
    // starts.
    runAction(act::callBack([this] { stove.allowSwitchOff(tapHand.get()); }));
}

void Pancake_S2::StoveOff() {
    stove.switchOff(tapHand.get());
    // The short wait belongs to the scene itself, so it does not depend on the actions of a single
    // sprite.
    delayThen(this, 0.3f, [this] { LevelComplete(); });
}
