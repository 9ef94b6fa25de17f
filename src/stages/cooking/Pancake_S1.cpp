/*
 * Fills a bowl in a fixed order, flour, milk, baking powder, sugar, two eggs and salt, and then
 * has the mixture whisked. An arrival method sets hintState and brings its item in; carrying the
 * item to the bowl fires the drop rule set up in init, and the pour method behind it reveals a
 * layer in the bowl and finally calls the next arrival. The bowl layers are created up front and
 * wait hidden. Whisking works differently: the touch methods feed whiskCounter, which swaps the
 * layers for one mixture and completes the level when it is finished.
 */
#include "stages/cooking/Pancake_S1.h"

#include "Action.h"
#include "Engine.h"
#include "app/SceneRegistry.h"
#include "app/SceneUtil.h"

using namespace eng;
using tavolette::addChildSprite;
using tavolette::named;
using tavolette::playEffect;
namespace mixing = tavolette::mixing;

TAVOLETTE_REGISTER_SCENE(Pancake_S1)

namespace {
// Used both to create the egg plate and to put it back after the first egg, so the two cannot
// drift apart.
constexpr int kPlateZ = 3;

}  // namespace

Pancake_S1::Pancake_S1()
    : StageScene({
          .levelParticlePoint = {384, 512},
          .levelParticleZ = 100,
          .nextEaseBackInOut = true,
          .nextButtonPark = {1705, 860},
          .nextScene = "Pancake_S2",
          .adBeforeNext = Ad::Full,
      }) {}

std::shared_ptr<Pancake_S1> Pancake_S1::createScene() { return create(); }
std::shared_ptr<Pancake_S1> Pancake_S1::create() { return tavolette::createScene<Pancake_S1>(); }

bool Pancake_S1::init() {
    if (!initStage()) return false;
    // The whisk follows a finger by hand: a touch the system takes away ends the stirring like a lift.
    watchCancelledTouches();

    // The back wall has z-order 1 and the front wall 20. The ingredient layers use 3 to 17 and the
    // finished mixture 19, so they are drawn inside the bowl; a new layer has to stay between the
    // walls.
    bowlBack = addSprite("Omlet1_bowl_back.png", "bowlBack", d(-706, 365), 1);
    bowlFront = addSprite("Omlet1_bowl_front.png", "bowlFront", d(-706, 365), 20);

    flourPacket = addSprite("Pancake1_FlourPacket.png", "flourPacket", d(1593, 706), 3);
    flourPacket->setOpacity(254);
    // This call sets the chain going; the later arrivals are started by the end of the pour before
    // them.
    tavolette::delayThen(flourPacket.get(), 0.1f, [this] { FlourCome(); });
    // Flour, baking powder, sugar and salt have two sprites: one that is carried, and one already
    // tilted that waits far to the right and takes over for the pour. The carried one therefore
    // never has to be turned and turned back.
    flourPouring = addSprite("Pancake1_FlourPacket.png", "flourPouring", d(2500, 600), 3);
    flourPouring->setRotation(-130);
    flourParticle = mixing::addPourParticle(flourPouring.get(), "FlourParticle.plist", "flourParticle", {16, 166}, 10, 100);
    bowlFlour = addSprite("Pancake1_BowelFlour.png", "bowlFlour", d(384, 365), 3);
    bowlFlour->setVisible(false);
    bowlFlour->setOpacity(0);

    milkPacket = addSprite("Pancake1_MilkPacket.png", "milkPacket", d(2581, 698), 20);
    milkPacket->setOpacity(254);
    milkStream = addChildSprite(milkPacket.get(), "Pancake1_Milkplist1.png", "milkStream", {30, 160}, 20);
    // Cancels the carton's tilt: PourMilk turns the carton to -135, and -135 + 135 = 0 leaves the
    // stream upright. With the anchor in the top right corner, that corner stays put while the
    // stream is scaled.
    milkStream->setRotation(135);
    milkStream->setAnchorPoint({1, 1});
    milkStream->setScale(0);
    milkStream->runAction(
        act::repeatForever(act::frameAnimation({"Pancake1_Milkplist1.png", "Pancake1_Milkplist2.png"}, 0.1f)));
    bowlMilk = addSprite("Pancake1_BowlMilk.png", "bowlMilk", d(384, 365), 12);
    bowlMilk->setScale(0);

    powderPacket = addSprite("Pancake1_BakingPowder.png", "powderPacket", d(1593, 706), 3);
    powderPacket->setOpacity(254);
    powderPouring = addSprite("Pancake1_BakingPowder.png", "powderPouring", d(2500, 600), 30000);
    powderPouring->setRotation(-130);
    powderParticle = mixing::addPourParticle(powderPouring.get(), "FlourParticle.plist", "powderParticle", {4, 136}, 1000, 100);
    bowlPowder = addSprite("Pancake1_BowlBakingPowder.png", "bowlPowder", d(384, 365), 3);
    bowlPowder->setVisible(false);
    bowlPowder->setOpacity(0);

    sugarPlate = addSprite("Pancake1_SugerPlate.png", "sugarPlate", d(2581, 698), 20);
    sugarPlate->setOpacity(254);
    sugarHeap = addChildSprite(sugarPlate.get(), "Pancake1_SugerInPlate.png", "sugarHeap", {88, 73}, 20);
    sugarPouring = addSprite("Pancake1_SugerPlate.png", "sugarPouring", d(2500, 600), 30000);
    sugarPouring->setRotation(-45);
    pouringSugarHeap =
        addChildSprite(sugarPouring.get(), "Pancake1_SugerInPlate.png", "pouringSugarHeap", {88, 73}, 20);
    sugarParticle = mixing::addPourParticle(sugarPouring.get(), "FlourParticle.plist", "sugarParticle", {53, 68}, 1000, 45);
    bowlSugar = addSprite("Pancake1_BowlSuger.png", "bowlSugar", d(384, 365), 11);
    // Starts at scale 0 because PourSugar reveals it by growing; the flour and powder layers start
    // at opacity 0 instead, because they are faded in.
    bowlSugar->setScale(0);

    eggPlate = addSprite("Omlet1_plate.png", "eggPlate", d(1605, 655), kPlateZ);
    eggPlate->setOpacity(254);
    plateEggLeft = addChildSprite(eggPlate.get(), "Omlet1_plate_egg.png", "plateEggLeft", {83, 70}, 3);
    // The left egg goes second. It stays at 254 until CrackEgg raises it to 255 after the first
    // egg; the right one is not lowered.
    plateEggLeft->setOpacity(254);
    plateEggRight = addChildSprite(eggPlate.get(), "Omlet1_plate_egg.png", "plateEggRight", {132, 69}, 3);
    // The pieces of the breaking egg wait at x = 100000, far outside the scene, until the crack
    // animation uses them.
    crackingEgg = addSprite("Omlet1_egg_ani_1.png", "crackingEgg", d(100000, 590), 22);
    eggDrop = addSprite("Omlet1_egg_ani_4.png", "eggDrop", d(100000, 496), 16);
    shellLeft = addSprite("Omlet1_egg_ani_3.png", "shellLeft", d(100000, 647), 17);
    shellLeft->setAnchorPoint({1, 1});
    shellLeft->setRotation(-25);
    shellRight = addSprite("Omlet1_egg_ani_3.png", "shellRight", d(100000, 496), 17);
    shellRight->setAnchorPoint({0, 1});
    shellRight->setRotation(25);
    // Both shell halves use one picture. The right half is mirrored, anchored at the opposite top
    // corner and tilted 25 instead of -25, which makes the two symmetrical.
    shellRight->setFlippedX(true);
    // Only the stir counter here: it stays off screen.
    eggWhite = addSprite("Omlet1_bowl_egg_white.png", "eggWhite", d(10000, 365), 2);
    // Opacity serves as a number here: 0 now, 50 after the first egg and 255 after the second,
    // which is what whiskCounter finds when the stirring begins.
    eggWhite->setOpacity(0);
    bowlEggA = addSprite("Omlet1_bowl_egg1.png", "bowlEggA", d(384, 365), 17);
    bowlEggA->setVisible(false);
    bowlEggB = addSprite("Omlet1_bowl_egg2.png", "bowlEggB", d(384, 365), 17);
    bowlEggB->setVisible(false);

    saltShaker = addSprite("Omlet1_salt_shadow.png", "saltShaker", d(1593, 706), 3);
    saltShaker->setOpacity(254);
    saltPouring = addSprite("Omlet1_salt1.png", "saltPouring", d(10000, 600), 3);
    saltPouring->setRotation(-130);
    saltParticle = mixing::addPourParticle(saltPouring.get(), "SaltParticle.plist", "saltParticle", {55, 230}, 18, 100);
    bowlSalt = addSprite("Omlet1_bowl_salt.png", "bowlSalt", d(384, 365), 3);
    bowlSalt->setVisible(false);

    stirrer = addSprite("Omlet1_stair.png", "stirrer", d(1593, 640), 3);
    stirrer->setOpacity(254);
    whisk = addSprite("Omlet1_stair1.png", "whisk", d(10000, 600), 3);
    whisk->setAnchorPoint({0.7f, 0.7f});
    mixture = addSprite("Pancake1_BowlMixtureAni2.png", "mixture", d(380, 365), 3);
    mixture->setOpacity(0);
    // The fingertip's stand-in for the eggs and the whisk; behind the background, so never seen.
    touchProbe = addSprite("CloseNormal.png", "touchProbe", {10000, 100000}, -100);

    addNextButton();
    addHands();

    mixing::bowlEntrance(bowlBack.get(), bowlFront.get(), d(384, 365), 2.3f);

    // Everything goes into the bowl the moment the finger carrying it gets there.
    auto pour = [this](Node* item, std::function<void()> drop) {
        carry.add({.object = item, .target = bowlBack.get(), .drop = std::move(drop), .restoreZ = true});
    };
    pour(flourPacket.get(), [this] { PourFlour(); });
    pour(milkPacket.get(), [this] { PourMilk(); });
    pour(powderPacket.get(), [this] { PourPowder(); });
    pour(sugarPlate.get(), [this] { PourSugar(); });
    // The eggs are children of the plate, so their rule is also given the plate and the probe. The
    // flag passed to CrackEgg means first egg, and that is the right one.
    carry.add(mixing::eggFromPlate(plateEggRight.get(), eggPlate.get(), bowlBack.get(), touchProbe.get(),
                                   [this] { CrackEgg(true); }, [this] { ShowHint(); }));
    carry.add(mixing::eggFromPlate(plateEggLeft.get(), eggPlate.get(), bowlBack.get(), touchProbe.get(),
                                   [this] { CrackEgg(false); }, [this] { ShowHint(); }));
    pour(saltShaker.get(), [this] { PourSalt(); });
    // This rule has neither target nor drop, because reaching the bowl does not end the whisking;
    // whiskCounter judges that and gets the rule's index below. The callback may name whiskCounter
    // before its setup, as it runs only when the whisk is picked up.
    stirCarry = carry.add({.object = stirrer.get(),
                           .picked = [this] { whiskCounter.picked(); },
                           .restoreZ = true});

    // Has to come after the stirrer's rule, whose index it takes. The pictures run 2, 3, 4, 3, so
    // that repeating the list swings back and forth instead of jumping from 4 to 2. The finished
    // z-order of 19 lies just below the bowl's front wall.
    whiskCounter.setup({
        .stirrer = stirrer.get(),
        .whisk = whisk.get(),
        .mixture = mixture.get(),
        .probe = touchProbe.get(),
        .bowl = bowlBack.get(),
        .counter = eggWhite.get(),
        .soundClock = background.get(),
        .scaleX = scaleX,
        .scaleY = scaleY,
        .frames = {"Pancake1_BowlMixtureAni2.png", "Pancake1_BowlMixtureAni3.png", "Pancake1_BowlMixtureAni4.png",
                   "Pancake1_BowlMixtureAni3.png"},
        .finishedPicture = "Pancake1_BowlMixtureAni5.png",
        .finishedZ = 19,
        .toMixture =
            [this] {
                // The single layers are moved far away, and the mixture picture stands in for them
                // from then on. A new ingredient layer has to be added to this list, or it would
                // stay in the bowl along with the mixture.
                for (Node* layer : {bowlMilk.get(), bowlEggA.get(), bowlEggB.get(), bowlFlour.get(), bowlPowder.get(),
                                    bowlSugar.get(), bowlSalt.get(), eggWhite.get()})
                    layer->setPosition(10000, 10000);
            },
        .finished =
            [this] {
                StirGo();
                ToolCompleteParticle();
                LevelComplete();
            },
        .carry = &carry,
        .carryRule = stirCarry,
    });
    return true;
}

StageScene::HintLine Pancake_S1::hintLine(int state) {
    static const char* const lines[] = {"Add Flour.mp3", "Add Milk.mp3", "Add Baking Powder.mp3", "Add Suger.mp3",
                                        "Add egg.mp3",   "Add salt.mp3", "Mix well.mp3"};
    // Keeps the index inside the table: state 1 reads entry 0 and state 7 entry 6, while state 0
    // would read entry -1. The table's order has to match the numbers set by the arrival methods.
    if (state < 1 || state > 7) return {};
    return {lines[state - 1], true};
}

std::pair<Node*, Node*> Pancake_S1::hintTarget(int state) {
    // Built anew on each call because the pointers belong to this scene, unlike the fixed file
    // names in hintLine. State 5 points to the whole plate and so covers both eggs.
    Node* items[] = {flourPacket.get(), milkPacket.get(), powderPacket.get(), sugarPlate.get(),
                     eggPlate.get(),    saltShaker.get(), stirrer.get()};
    if (state < 1 || state > 7) return {nullptr, nullptr};
    return {items[state - 1], bowlBack.get()};
}

// ---- Arrivals and departures ----

void Pancake_S1::FlourCome() {
    // The state is written before the packet sets off, so that ShowHint, called once it is ready,
    // already refers to the flour. The other arrivals keep the same order.
    hintState = 1;
    mixing::comeIn(flourPacket.get(), {.to = d(593, 706), .leadIn = 0.6f, .voice = "Add Flour.mp3",
                                       .pickUpSoundAfter = 2.2f, .ready = [this] { ShowHint(); }});
}

void Pancake_S1::MilkCome() {
    hintState = 2;
    mixing::comeIn(milkPacket.get(), {.to = d(581, 698), .leadIn = 0.6f, .voice = "Add Milk.mp3",
                                      .pickUpSoundAfter = 2.2f, .ready = [this] { ShowHint(); }});
}

void Pancake_S1::BackingPowderCome() {
    hintState = 3;
    // The only arrival without a lead-in of its own. PourMilk calls it as the carton's last step,
    // when the carton has already gone; the arrivals after the other pours are called just as the
    // previous item begins to leave.
    mixing::comeIn(powderPacket.get(), {.to = d(593, 706), .voice = "Add Baking Powder.mp3",
                                        .pickUpSoundAfter = 1.8f, .ready = [this] { ShowHint(); }});
}

void Pancake_S1::SugerCome() {
    hintState = 4;
    mixing::comeIn(sugarPlate.get(), {.to = d(593, 676), .leadIn = 1.2f, .voice = "Add Suger.mp3",
                                      .pickUpSoundAfter = 3.0f, .ready = [this] { ShowHint(); }});
}

void Pancake_S1::PlateCome() {
    hintState = 5;
    mixing::comeIn(eggPlate.get(), {.to = d(605, 655), .leadIn = 1.2f, .voice = "Add egg.mp3",
                                    .pickUpSoundAfter = 3.0f, .ready = [this] { ShowHint(); }});
}

void Pancake_S1::SaltCome() {
    hintState = 6;
    mixing::comeIn(saltShaker.get(), {.to = d(593, 706), .leadIn = 1.2f, .voice = "Add salt.mp3",
                                      .pickUpSoundAfter = 3.0f, .ready = [this] { ShowHint(); }});
}

void Pancake_S1::StirCome() {
    hintState = 7;
    mixing::comeIn(stirrer.get(), {.to = d(543, 640), .leadIn = 1.2f, .voice = "Mix well.mp3",
                                   .pickUpSoundAfter = 3.0f, .ready = [this] { ShowHint(); }});
}

// The packet was parked far away when its pour began, so it needs a starting point by the bowl,
// close to where its tilted double was pouring. From there it leaves to the right. Powder, sugar
// and salt do the same.
void Pancake_S1::FlourGo() { mixing::jumpAndLeave(flourPacket.get(), d(430, 600), d(2430, 600)); }
void Pancake_S1::BackingPowderGo() { mixing::jumpAndLeave(powderPacket.get(), d(430, 600), d(2430, 600)); }
void Pancake_S1::SugerGo() { mixing::jumpAndLeave(sugarPlate.get(), d(430, 600), d(2430, 600)); }
void Pancake_S1::SaltGo() { mixing::jumpAndLeave(saltShaker.get(), d(430, 600), d(2430, 600)); }
// The plate itself was not parked, since only its eggs were, so it slides off from where it stands
// and needs no starting point. Its goal is the spot where init created it.
void Pancake_S1::PlateGo() { mixing::leave(eggPlate.get(), d(1605, 655)); }
void Pancake_S1::StirGo() { mixing::leave(stirrer.get(), d(2430, 600), false); }

// ---- Pours ----

void Pancake_S1::PourFlour() {
    // Parking the carried packet and starting the tilted one in the same call makes the two look
    // like a single packet. The other shaken pours follow this pattern.
    flourPacket->setPosition(10000, 100000);
    mixing::shakingPour(flourPouring.get(), {.start = d(430, 600),
                                             .loopSound = "snd_flour.mp3",
                                             .reveal = [this] { mixing::fadeInLayer(bowlFlour.get()); },
                                             .particle = flourParticle.get(),
                                             .done =
                                                 [this] {
                                                     ToolCompleteParticle();
                                                     FlourGo();
                                                     // Called last, when the flour layer is in place;
                                                     // this is the link that keeps the chain going, and
                                                     // without it no further item would come.
                                                     MilkCome();
                                                 }});
}

void Pancake_S1::PourPowder() {
    powderPacket->setPosition(10000, 100000);
    mixing::shakingPour(powderPouring.get(), {.start = d(390, 620),
                                              .loopSound = "snd_flour.mp3",
                                              .reveal = [this] { mixing::fadeInLayer(bowlPowder.get()); },
                                              .particle = powderParticle.get(),
                                              .done =
                                                  [this] {
                                                      ToolCompleteParticle();
                                                      BackingPowderGo();
                                                      SugerCome();
                                                  }});
}

void Pancake_S1::PourSugar() {
    sugarPlate->setPosition(10000, 100000);
    // The plate that slides away afterwards shows what is left of the heap.
    sugarHeap->setScale(0.7f);
    mixing::shakingPour(sugarPouring.get(), {.start = d(490, 600),
                                             .loopSound = "snd_Suger.mp3",
                                             .reveal =
                                                 [this] {
                                                     mixing::growLayer(bowlSugar.get(), scaleX, scaleY);
                                                     // Shrinks the heap on the pouring plate to 0.7, the
                                                     // size already given to the heap on the parked
                                                     // plate. The two match when the plates are
                                                     // exchanged, so the sugar does not seem to grow
                                                     // back.
                                                     pouringSugarHeap->runAction(act::scaleTo(0.7f, 0.7f));
                                                 },
                                             .particle = sugarParticle.get(),
                                             .done =
                                                 [this] {
                                                     ToolCompleteParticle();
                                                     SugerGo();
                                                     PlateCome();
                                                 }});
}

void Pancake_S1::PourSalt() {
    saltShaker->setPosition(10000, 100000);
    mixing::shakingPour(saltPouring.get(), {.start = d(430, 600),
                                            .loopSound = "snd_Suger.mp3",
                                            .reveal = [this] { mixing::fadeInLayer(bowlSalt.get()); },
                                            .particle = saltParticle.get(),
                                            .done =
                                                [this] {
                                                    ToolCompleteParticle();
                                                    SaltGo();
                                                    StirCome();
                                                }});
}

// The carton tips over the bowl and pours for five seconds; the praise comes while it is still pouring.
void Pancake_S1::PourMilk() {
    auto pourId = std::make_shared<unsigned>(0);  // its end stops this loop alone, never the praise
    // Unlike the shaken packets, the carton is carried and poured as one sprite. Its sequence
    // takes 0.3 + 5.0 + 0.3 + 2.0 = 7.6 s, and only then does the baking powder come.
    milkPacket->runAction(act::sequence({
        act::place(d(461, 648)),
        act::rotateTo(0.3f, -135),
        act::callBack([pourId] { *pourId = playEffect("snd_Oil.mp3", true); }),
        act::delay(5.0f),
        act::callBack([pourId] { eng::Engine::get().audio().stopEffect(*pourId); }),
        act::rotateTo(0.3f, 0),
        act::easeBackInOut(act::moveTo(2.0f, d(2461, 648))),
        act::callBack([this] { BackingPowderCome(); }),
    }));
    // Timed to the carton: the stream opens from 0.31 s, just after the tilt, to 1.31 s, holds
    // until 4.31 s and has closed at 5.31 s, as the sound stops at 5.3 s.
    milkStream->runAction(act::sequence(
        {act::delay(0.31f), act::scaleTo(1.0f, 1.0f), act::delay(3.0f), act::scaleTo(1.0f, 0.0f)}));
    // The milk begins to rise when the stream is fully open at 1.31 s and has full size at 4.31 s,
    // when the stream starts to close. These delays have to be changed together with the stream's.
    bowlMilk->runAction(act::sequence({
        act::delay(1.31f),
        act::scaleTo(3.0f, scaleX, scaleY),
        act::callBack([this] { ToolCompleteParticle(); }),
    }));
}

// ---- Eggs ----

void Pancake_S1::CrackEgg(bool first) {
    Node* egg = first ? plateEggRight.get() : plateEggLeft.get();
    // The carry left the egg under the finger: that is where the knocking starts.
    const Vec2 at = eggPlate->convertToWorldSpace(egg->getPosition());
    touchProbe->setPosition(10000, 10000);
    egg->setPosition(10000, 10000);
    mixing::Crack crack = mixing::bowlCrack({scaleX, scaleY}, at);
    crack.shells = [this] { EggPartAnimation(); };
    // Both eggs share hint state 5. After the first the state stays as it is, the left egg and the
    // plate go to full opacity, and the hint is shown again; after the second the plate leaves and
    // the salt is called.
    if (first)
        crack.done = [this] {
            bowlEggA->setVisible(true);
            plateEggLeft->setOpacity(255);
            eggPlate->setOpacity(255);
            eggPlate->setLocalZOrder(kPlateZ);
            eggWhite->setOpacity(50);
            ShowHint();
        };
    else
        crack.done = [this] {
            bowlEggB->setVisible(true);
            eggWhite->setOpacity(255);
            ToolCompleteParticle();
            PlateGo();
            SaltCome();
        };
    // Both callbacks have to be set before this line, because the description is moved away here
    // and must not be used afterwards.
    mixing::crackEgg(crackingEgg.get(), std::move(crack));
}

// Runs in the middle of a crack, through the shells callback set in CrackEgg, and reuses the same
// three sprites for both eggs.
void Pancake_S1::EggPartAnimation() {
    mixing::openShells(mixing::bowlShells({scaleX, scaleY}, shellLeft.get(), shellRight.get(), eggDrop.get()));
}

// ---- Touches ----

bool Pancake_S1::onTouchBegan(Touch* touch, Event*) {
    const Vec2 at = touch->getLocation();
    // The button takes a touch only at opacity 255, so it cannot be pressed while it is hidden or
    // fading in.
    if (nextButton->getBoundingBox().containsPoint(at) && nextButton->getOpacity() == 255) pressNext();
    return true;
}

// Only the whisk needs the raw moves; the ingredients are carried by the rules registered in init.
void Pancake_S1::onTouchMoved(Touch* touch, Event*) { whiskCounter.touchMoved(touch); }

void Pancake_S1::onTouchEnded(Touch*, Event*) { whiskCounter.touchEnded(); }
