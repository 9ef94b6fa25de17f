/*
 * Runs the egg-mixing stage as a fixed sequence: three eggs, pepper, salt, then stirring. Each
 * ingredient has a Come method that sets hintState and brings it in, a carry rule whose drop
 * starts its animation, and a done callback that sends it away and calls the next Come method. The
 * shared mixing helpers do the movements, while this class supplies sprites, positions and the
 * order. Stirring is handed to whiskCounter, which gets the touch moves and lifts and calls back
 * when the mixture is finished. Opacity 255 marks an egg or the next button as ready, 254 an egg
 * that must wait.
 */
#include "stages/cooking/Omlet_S1.h"

#include "Action.h"
#include "Engine.h"
#include "app/SceneRegistry.h"
#include "app/SceneUtil.h"

using namespace eng;
using tavolette::addChildSprite;
namespace mixing = tavolette::mixing;

TAVOLETTE_REGISTER_SCENE(Omlet_S1)

namespace {
// Used when the plate is created and again after an egg is cracked, so both places must agree on
// its layer.
constexpr int kPlateZ = 3;

// The omelette's three eggs: where each lies on the plate (local), whether it is ready at the start, its
// picture in the bowl, and how thick the egg white is once it is in.
struct EggRow {
    // The row number is the order of use: CrackEgg(k) reads row k and then readies egg k + 1, so
    // only the first row may be ready at the start.
    const char* name;
    Vec2 onPlate;
    bool readyAtStart;
    const char* bowlPicture;
    const char* bowlName;
    // An opacity, not an amount: the white goes from 0 to 50, 170 and finally 255 as the three
    // eggs go in.
    int whiteAfter;
};
constexpr EggRow kEggs[3] = {
    {"plateEggA", {97, 57}, true, "Omlet1_bowl_egg1.png", "bowlEggA", 50},
    {"plateEggB", {132, 89}, false, "Omlet1_bowl_egg2.png", "bowlEggB", 170},
    {"plateEggC", {63, 95}, false, "Omlet1_bowl_egg3.png", "bowlEggC", 255},
};
}  // namespace

Omlet_S1::Omlet_S1()
    : StageScene({
          .levelParticlePoint = {384, 512},
          .levelParticleZ = 100,
          .nextEaseBackInOut = true,
          .nextButtonPark = {1705, 860},
          .levelCompleteVoice = "well_done.mp3",
          .nextScene = "Omlet_S2",
          .adBeforeNext = Ad::Full,
      }) {}

std::shared_ptr<Omlet_S1> Omlet_S1::createScene() { return create(); }
std::shared_ptr<Omlet_S1> Omlet_S1::create() { return tavolette::createScene<Omlet_S1>(); }

bool Omlet_S1::init() {
    if (!initStage()) return false;
    // The whisk follows a finger by hand: a touch the system takes away ends the stirring like a lift.
    watchCancelledTouches();
    hintState = 1;

    // The bowl is two pictures with its contents between them: the back at 1, eggs and seasoning
    // at 2 and 3, the front at 20. The egg being cracked lies at 22, in front of both. Something
    // new in the bowl needs a layer between 1 and 20.
    bowlBack = addSprite("Omlet1_bowl_back.png", "bowlBack", d(-706, 365), 1);
    bowlFront = addSprite("Omlet1_bowl_front.png", "bowlFront", d(-706, 365), 20);

    eggPlate = addSprite("Omlet1_plate.png", "eggPlate", d(1605, 655), kPlateZ);
    eggPlate->setOpacity(254);
    // Laid on the plate back to front (C, B, A), so that A, the first egg, lies in front.
    for (int k = 2; k >= 0; --k) {
        plateEggs[k] = addChildSprite(eggPlate.get(), "Omlet1_plate_egg.png", kEggs[k].name, kEggs[k].onPlate, 3);
        plateEggs[k]->setOpacity(kEggs[k].readyAtStart ? 255 : 254);
    }
    // The cracking sprites wait far off screen at x 100000 and serve all three eggs in turn, so
    // one crack must end before the next begins.
    crackingEgg = addSprite("Omlet1_egg_ani_1.png", "crackingEgg", d(100000, 590), 22);
    eggDrop = addSprite("Omlet1_egg_ani_4.png", "eggDrop", d(100000, 496), 2);
    shellLeft = addSprite("Omlet1_egg_ani_3.png", "shellLeft", d(100000, 647), 2);
    // Both halves use one picture, the second mirrored. Anchors at the top right and top left
    // corners make them meet at their upper edge and turn about it, in opposite directions.
    shellLeft->setAnchorPoint({1, 1});
    shellLeft->setRotation(-25);
    shellRight = addSprite("Omlet1_egg_ani_3.png", "shellRight", d(100000, 496), 2);
    shellRight->setAnchorPoint({0, 1});
    shellRight->setRotation(25);
    shellRight->setFlippedX(true);
    // Seen in the bowl, thickening with every egg, before it becomes the stir counter.
    eggWhite = addSprite("Omlet1_bowl_egg_white.png", "eggWhite", d(384, 365), 2);
    eggWhite->setOpacity(0);
    for (int k = 0; k < 3; ++k) {
        bowlEggs[k] = addSprite(kEggs[k].bowlPicture, kEggs[k].bowlName, d(384, 365), 2);
        bowlEggs[k]->setVisible(false);
    }

    pepperShaker = addSprite("Omlet1_pepper.png", "pepperShaker", d(1593, 706), 3);
    pepperShaker->setOpacity(254);
    // A second, tilted shaker used only for pouring; the upright one is carried by the finger and
    // parked while this one is shown. Salt works the same way.
    pepperPouring = addSprite("Omlet1_pepper.png", "pepperPouring", d(10000, 600), 3);
    pepperPouring->setRotation(-130);
    pepperParticle =
        mixing::addPourParticle(pepperPouring.get(), "BlackPaper.plist", "pepperParticle", {43, 240}, 10, 100);
    bowlPepper = addSprite("Omlet1_bowl_pepper.png", "bowlPepper", d(384, 365), 3);
    bowlPepper->setVisible(false);
    bowlPepper->setOpacity(0);

    saltShaker = addSprite("Omlet1_salt_shadow.png", "saltShaker", d(1593, 706), 3);
    saltShaker->setOpacity(254);
    saltPouring = addSprite("Omlet1_salt1.png", "saltPouring", d(10000, 600), 3);
    saltPouring->setRotation(-130);
    saltParticle = mixing::addPourParticle(saltPouring.get(), "SaltParticle.plist", "saltParticle", {55, 230}, 10, 100);
    bowlSalt = addSprite("Omlet1_bowl_salt.png", "bowlSalt", d(384, 365), 3);
    bowlSalt->setVisible(false);

    stirrer = addSprite("Omlet1_stair.png", "stirrer", d(1593, 640), 3);
    stirrer->setOpacity(254);
    whisk = addSprite("Omlet1_stair1.png", "whisk", d(10000, 600), 3);
    whisk->setAnchorPoint({0.7f, 0.7f});
    mixture = addSprite("Omlet1_bowl_mix_ani1.png", "mixture", d(380, 365), 3);
    mixture->setOpacity(0);
    // Shared by the egg carry rules and the whisk counter, and parked far off screen when not in
    // use.
    touchProbe = addSprite("CloseNormal.png", "touchProbe", {10000, 100000}, -100);

    addNextButton();
    addHands();

    mixing::bowlEntrance(bowlBack.get(), bowlFront.get(), d(384, 365), 2.2f);
    mixing::comeIn(eggPlate.get(), {.to = d(605, 655), .leadIn = 1.2f, .voice = "Add egg.mp3",
                                    .pickUpSoundAfter = 2.8f, .ready = [this] { ShowHint(); }});

    // k is captured by value, so each egg's drop keeps its own row number after the loop has
    // ended.
    for (int k = 0; k < 3; ++k)
        carry.add(mixing::eggFromPlate(plateEggs[k].get(), eggPlate.get(), bowlBack.get(), touchProbe.get(),
                                       [this, k] { CrackEgg(k); }, [this] { ShowHint(); }));
    carry.add({.object = pepperShaker.get(), .target = bowlBack.get(), .drop = [this] { PourPepper(); },
               .restoreZ = true});
    carry.add({.object = saltShaker.get(), .target = bowlBack.get(), .drop = [this] { PourSalt(); },
               .restoreZ = true});
    // The result is kept because whiskCounter.setup takes it as carryRule, so this rule must be
    // added before the setup below. It has no drop of its own: picking up the stirrer hands over
    // to the counter.
    stirCarry = carry.add({.object = stirrer.get(),
                           .picked = [this] { whiskCounter.picked(); },
                           .restoreZ = true});

    // The counter receives plain pointers to sprites this scene holds, so they must all exist by
    // now. Its pictures run 1, 2, 3, 2, so that repeating the list swings back and forth instead
    // of jumping from 3 to 1; picture 4 is kept for the finished mixture.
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
        .frames = {"Omlet1_bowl_mix_ani1.png", "Omlet1_bowl_mix_ani2.png", "Omlet1_bowl_mix_ani3.png",
                   "Omlet1_bowl_mix_ani2.png"},
        .finishedPicture = "Omlet1_bowl_mix_ani4.png",
        .finishedZ = 3,
        // The eggs and seasoning fade into the mixture; the egg white stays, behind the background.
        .toMixture =
            [this] {
                for (auto& egg : bowlEggs) egg->setOpacity(0);
                bowlPepper->setOpacity(0);
                bowlSalt->setOpacity(0);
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

StageScene::HintLine Omlet_S1::hintLine(int state) {
    static const char* const lines[] = {"Add egg.mp3", "Add Pepper.mp3", "Add salt.mp3", "Mix well.mp3"};
    // Guards the array index: states 1 to 4 map to entries 0 to 3, so state 3 gives "Add
    // salt.mp3", and other states give an empty line.
    if (state < 1 || state > 4) return {};
    return {lines[state - 1], true};
}

std::pair<Node*, Node*> Omlet_S1::hintTarget(int state) {
    // Same order as the lines in hintLine; a new step has to be added to both, and to both range
    // checks. The destination is the bowl in each state.
    Node* items[] = {eggPlate.get(), pepperShaker.get(), saltShaker.get(), stirrer.get()};
    if (state < 1 || state > 4) return {nullptr, nullptr};
    return {items[state - 1], bowlBack.get()};
}

void Omlet_S1::BlackPaperCome() {
    hintState = 2;
    mixing::comeIn(pepperShaker.get(), {.to = d(593, 706), .leadIn = 1.2f, .voice = "Add Pepper.mp3",
                                        .pickUpSoundAfter = 2.8f, .ready = [this] { ShowHint(); }});
}

// Salt rests at the same spot as pepper, which works because PourPepper sends the pepper shaker
// off before calling this.
void Omlet_S1::SaltCome() {
    hintState = 3;
    mixing::comeIn(saltShaker.get(), {.to = d(593, 706), .leadIn = 1.2f, .voice = "Add salt.mp3",
                                      .pickUpSoundAfter = 2.8f, .ready = [this] { ShowHint(); }});
}

void Omlet_S1::StirCome() {
    hintState = 4;
    mixing::comeIn(stirrer.get(), {.to = d(543, 640), .leadIn = 1.2f, .voice = "Mix well.mp3",
                                   .pickUpSoundAfter = 2.8f, .ready = [this] { ShowHint(); }});
}

void Omlet_S1::BlackPaperGo() { mixing::jumpAndLeave(pepperShaker.get(), d(430, 600), d(2430, 600)); }
void Omlet_S1::SaltGo() { mixing::jumpAndLeave(saltShaker.get(), d(430, 600), d(2430, 600)); }
void Omlet_S1::StirGo() { mixing::leave(stirrer.get(), d(2430, 600), false); }
void Omlet_S1::PlateGo() { mixing::leave(eggPlate.get(), d(1605, 655)); }

// Replaces the carried egg with the cracking animation and, when that is done, shows egg k in the
// bowl and opens the next step. After eggs 0 and 1 the next egg becomes ready; after egg 2 the
// plate leaves and the pepper comes.
void Omlet_S1::CrackEgg(int k) {
    Node* egg = plateEggs[k].get();
    // Must be read before the egg is parked below, since the crack starts from where the finger
    // left it. The egg's position is local to the plate, hence the conversion.
    const Vec2 at = eggPlate->convertToWorldSpace(egg->getPosition());
    touchProbe->setPosition(10000, 10000);
    egg->setPosition(10000, 10000);
    mixing::Crack crack = mixing::bowlCrack({scaleX, scaleY}, at);
    crack.shells = [this] { EggPartAnimation(); };
    crack.done = [this, k] {
        bowlEggs[k]->setVisible(true);
        eggWhite->setOpacity(kEggs[k].whiteAfter);
        // Egg 2 has no successor: without this check k + 1 would reach past the end of plateEggs.
        if (k < 2) {
            plateEggs[k + 1]->setOpacity(255);
            eggPlate->setOpacity(255);
            eggPlate->setLocalZOrder(kPlateZ);
            ShowHint();
            return;
        }
        ToolCompleteParticle();
        PlateGo();
        BlackPaperCome();
    };
    mixing::crackEgg(crackingEgg.get(), std::move(crack));
}

void Omlet_S1::EggPartAnimation() {
    mixing::openShells(mixing::bowlShells({scaleX, scaleY}, shellLeft.get(), shellRight.get(), eggDrop.get()));
}

void Omlet_S1::PourPepper() {
    // Hides the carried shaker while its tilted twin pours. BlackPaperGo later passes the pour's
    // own start point, 430, 600, so the upright shaker takes over where the pouring took place.
    pepperShaker->setPosition(10000, 100000);
    mixing::shakingPour(pepperPouring.get(), {.start = d(430, 600),
                                              .reveal = [this] { mixing::fadeInLayer(bowlPepper.get()); },
                                              .particle = pepperParticle.get(),
                                              .done =
                                                  [this] {
                                                      // BlackPaperGo comes before SaltCome, which moves
                                                      // hintState on to 3 and so makes the salt the hinted
                                                      // item.
                                                      ToolCompleteParticle();
                                                      BlackPaperGo();
                                                      SaltCome();
                                                  }});
}

void Omlet_S1::PourSalt() {
    saltShaker->setPosition(10000, 100000);
    mixing::shakingPour(saltPouring.get(), {.start = d(430, 600),
                                            .reveal = [this] { mixing::fadeInLayer(bowlSalt.get()); },
                                            .particle = saltParticle.get(),
                                            .done =
                                                [this] {
                                                    ToolCompleteParticle();
                                                    SaltGo();
                                                    StirCome();
                                                }});
}

bool Omlet_S1::onTouchBegan(Touch* touch, Event*) {
    const Vec2 at = touch->getLocation();
    // The opacity test keeps taps on the button without effect until it reads exactly 255.
    if (nextButton->getBoundingBox().containsPoint(at) && nextButton->getOpacity() == 255) pressNext();
    return true;
}

// Forwards each move without checking the step; the counter learns through picked, set in the
// stirrer's carry rule, that the stirrer has been taken.
void Omlet_S1::onTouchMoved(Touch* touch, Event*) { whiskCounter.touchMoved(touch); }

void Omlet_S1::onTouchEnded(Touch*, Event*) { whiskCounter.touchEnded(); }
