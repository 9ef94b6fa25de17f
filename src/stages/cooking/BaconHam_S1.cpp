/*
 * Plays the frying as a chain of drags and timed animations: a drop registered in init() starts an
 * animation, and a callback at its end brings in the next tool or plate. pieceIndex, 1 to 3, is
 * the strip or slice being handled and goes back to 1 before each round of pieces. Sprite opacity
 * doubles as a state marker: 254 looks solid but means waiting, 255 means ready, and 253 marks the
 * tongs ready for a ham step. hintState picks the hint for the oil, bacon or ham drag. Steps on
 * different sprites run side by side, so paired sequences rely on matching durations.
 */
#include "stages/cooking/BaconHam_S1.h"

#include <vector>

#include "Action.h"
#include "Engine.h"
#include "app/SceneRegistry.h"
#include "app/SceneUtil.h"

using namespace eng;
using tavolette::addChildSprite;
using tavolette::delayThen;
using tavolette::playEffect;

TAVOLETTE_REGISTER_SCENE(BaconHam_S1)

namespace {

const Vec2 kParked{10000, 10000};  // plain: where a strip or slice under the finger waits out of sight

// One beat of food frying in the pan: a little jiggle (plain offset, 0.5 s), a new picture, or a sizzle.
struct FryBeat {
    enum Kind { Jiggle, Picture, Sizzle } kind;
    Vec2 by{};
    std::string picture;
};

FryBeat J(float x, float y) { return {FryBeat::Jiggle, {x, y}, {}}; }
FryBeat P(const std::string& picture) { return {FryBeat::Picture, {}, picture}; }
const FryBeat S{FryBeat::Sizzle, {}, {}};

// Pictures are set on food, but the jiggles move whichever node runs the sequence, so run the
// result on food itself. Picture changes and sizzles take no time; the length is 0.5 s times the
// number of jiggles.
ActionPtr frying(Sprite* food, const std::vector<FryBeat>& beats) {
    std::vector<ActionPtr> steps;
    for (const FryBeat& b : beats) {
        switch (b.kind) {
            case FryBeat::Jiggle: steps.push_back(act::moveBy(0.5f, b.by)); break;
            case FryBeat::Picture:
                // The picture name is copied into the callback because the list of beats is
                // usually a temporary, gone long before the action reaches this step.
                steps.push_back(act::callBack([food, picture = b.picture] { food->setTexture(picture); }));
                break;
            case FryBeat::Sizzle: steps.push_back(act::callBack([] { playEffect("snd_fry.mp3"); })); break;
        }
    }
    return act::sequence(std::move(steps));
}

// The three strips fry together for 9 s, each with its own jiggle; only the first one sizzles.
std::vector<FryBeat> baconFrying(int strip) {
    const FryBeat I2 = P("BH_bacon_ani2.png"), I3 = P("BH_bacon_ani3.png"), I4 = P("BH_bacon_ani4.png");
    // Each list has 18 jiggles, six before each picture, so the strips change together at 3, 6 and
    // 9 s. The offsets of a list add up to zero, as in (5, 2) then (-5, -2), which leaves the
    // strip where init() put it. Keep both properties when editing a list.
    switch (strip) {
        case 1:
            return {J(-5, -5), S, J(5, 5), S, J(-5, -5), S, J(5, 5), S, J(-5, -5), S, J(5, 5), S,
                    I2, S,
                    J(-5, -5), J(5, 5), J(-5, -5), S, J(5, 5), S, J(-5, -5), J(5, 5),
                    I3, S,
                    J(5, 5), J(-5, -5), S, J(-5, -5), J(5, 5), S, J(-5, -5), J(5, 5), S,
                    I4};
        case 2:
            return {J(5, 2), J(-5, -2), J(-5, -5), J(5, 5), J(-5, -5), J(5, 5),
                    I2,
                    J(-5, -5), J(5, 5), J(-5, -5), J(5, 5), J(2, 2), J(-2, -2),
                    I3,
                    J(5, 5), J(-5, -5), J(-5, -5), J(5, 5), J(-5, -5), J(5, 5),
                    I4};
        default:
            return {J(-2, -5), J(2, 5), J(-5, -5), J(5, 2), J(-5, -2), J(5, 5),
                    I2,
                    J(5, 5), J(-5, -5), J(-5, -5), J(5, 5), J(-5, -5), J(5, 5),
                    I3,
                    J(-5, -5), J(5, 5), J(-5, -5), J(5, 5), J(-5, -5), J(5, 5),
                    I4};
    }
}

}  // namespace

BaconHam_S1::BaconHam_S1()
    : StageScene({
          .levelParticleZ = 100,
          .nextEaseBackInOut = true,
          .hintHandZ = 500,
          .hasTapHand = true,
          .nextScene = "BaconHam_S2",
      }) {}

std::shared_ptr<BaconHam_S1> BaconHam_S1::createScene() { return create(); }
std::shared_ptr<BaconHam_S1> BaconHam_S1::create() { return tavolette::createScene<BaconHam_S1>(); }

bool BaconHam_S1::init() {
    if (!initStage()) return false;

    // The stove comes before the food because the strips and the ham slice in the pan are made
    // children of stove.panOil further down.
    stove.build(this, scaleX, scaleY, {.panZoneScale = 5, .panArrivalSound = 2.1f, .tapHandAtKnob = 2.7f});

    promptStove(stove);
    stove.addOil(12);

    // The raw strips wait on a plate at the left; the one under the finger is a stand-in.
    baconPlate = addSprite("Omlet3_plate.png", "baconPlate", design(-1170, 658), 20);
    baconPlate->setScale(0.5f * scaleX, 0.5f * scaleY);
    // 254 cannot be told from 255 by eye, but it keeps the plate from counting as ready until
    // BowlCome() has brought it in and raised it to 255.
    baconPlate->setOpacity(254);
    const float stripY[3] = {90, 150, 210};
    for (int k = 1; k <= 3; ++k) {
        auto s = addChildSprite(baconPlate.get(), "BH_bacon_ani1.png", "plateBacon[" + std::to_string(k) + "]",
                                {208.5f, stripY[k - 1]}, 20);
        // The plate is scaled by 0.5, so 2 × 0.5 = 1 brings the strip back to its normal size on
        // the scene.
        s->setScale(2);
        plateBacons[k - 1] = s;
    }
    const float panY[3] = {47, 82, 117};
    // The pan's strips are laid out in advance and hidden. A drop only shows the one with the same
    // number, so where the finger let go has no effect on where the strip lies.
    for (int k = 1; k <= 3; ++k) {
        auto s = addChildSprite(stove.panOil.get(), "BH_bacon_ani1.png", "panBacon[" + std::to_string(k) + "]",
                                {107.5f, panY[k - 1]}, 20);
        s->setVisible(false);
        panBacons[k - 1] = s;
    }
    flyingBacon = addSprite("BH_bacon_ani1.png", "flyingBacon", design(100000, 437), 100);
    stove.addBubbles();

    // Two pairs of tongs: one turns the food over, the other carries it to a plate. The food they hold lies
    // between the back of the tongs and the front arm.
    flipTongs = addSprite("BH_tong2.png", "flipTongs", design(2581, 698), 200);
    flipTongs->setOpacity(254);
    flipTongsBacon = addChildSprite(flipTongs.get(), "BH_bacon_ani4.png", "flipTongsBacon", {76.5f, 46.5f}, 0);
    flipTongsBacon->setVisible(false);
    flipTongsArm = addChildSprite(flipTongs.get(), "BH_tong1.png", "flipTongsArm", {106.5f, 86.5f}, 0);
    serveTongs = addSprite("BH_tong2.png", "serveTongs", design(2581, 698), 20);
    serveTongs->setOpacity(254);
    serveTongsBacon = addChildSprite(serveTongs.get(), "BH_bacon_ani4.png", "serveTongsBacon", {76.5f, 46.5f}, 20);
    serveTongsBacon->setVisible(false);
    serveTongsArm = addChildSprite(serveTongs.get(), "BH_tong1.png", "serveTongsArm", {106.5f, 86.5f}, 20);

    baconServingPlate = stove.addServingPlate();
    baconServingPlate->setName("baconServingPlate");
    for (int k = 1; k <= 3; ++k) {
        auto s = addChildSprite(baconServingPlate.get(), "BH_bacon_ani4.png",
                                "servedBacon[" + std::to_string(k) + "]", {208.5f, stripY[k - 1]}, 10);
        s->setScale(2);
        s->setVisible(false);
        servedBacons[k - 1] = s;
    }

    // The ham: three slices on a plate, taken in turn whichever part of the plate is touched.
    hamPlate = addSprite("Omlet3_plate.png", "hamPlate", design(-1170, 658), 20);
    hamPlate->setScale(0.5f * scaleX, 0.5f * scaleY);
    hamPlate->setOpacity(254);
    const Vec2 hamAt[3] = {{148.5f, 150}, {278.5f, 150}, {208.5f, 100}};
    for (int k = 1; k <= 3; ++k) {
        auto s = addChildSprite(hamPlate.get(), "BH_ham_ani1.png", "plateHam[" + std::to_string(k) + "]",
                                hamAt[k - 1], 20);
        s->setScale(2);
        plateHams[k - 1] = s;
    }
    flipTongsHam = addChildSprite(flipTongs.get(), "BH_ham_ani4.png", "flipTongsHam", {76.5f, 46.5f}, 0);
    flipTongsHam->setVisible(false);
    serveTongsHam = addChildSprite(serveTongs.get(), "BH_ham_ani4.png", "serveTongsHam", {76.5f, 46.5f}, 0);
    serveTongsHam->setVisible(false);
    // One sprite serves for all three slices, since ham is fried one at a time. HamInPan() gives
    // it the raw picture again and grows it from 0.8 to full scale.
    panHam = addChildSprite(stove.panOil.get(), "BH_ham_ani1.png", "panHam", {107.5f, 69}, 20);
    panHam->setScale(0.8f);
    panHam->setVisible(false);
    hamServingPlate = addSprite("Omlet3_plate.png", "hamServingPlate", design(1170, 658), 20);
    hamServingPlate->setScale(0.5f * scaleX, 0.5f * scaleY);
    hamServingPlate->setOpacity(254);
    for (int k = 1; k <= 3; ++k) {
        auto s = addChildSprite(hamServingPlate.get(), "BH_ham_ani4.png", "servedHam[" + std::to_string(k) + "]",
                                hamAt[k - 1], 20);
        s->setScale(2);
        s->setVisible(false);
        servedHams[k - 1] = s;
    }
    flyingHam = addSprite("BH_ham_ani1.png", "flyingHam", design(100000, 437), 100);

    // Everything the child carries goes to the pan. The tongs of the ham steps (253) are not put back when
    // the finger lets go: they wait where they are and follow the next finger that moves.
    using tavolette::Release;
    Node* pan = stove.panZone.get();
    carry.add({.object = stove.oilBottle.get(), .target = pan, .drop = [this] { PourOil(); }, .restoreZ = true});
    // The plate is the object that holds the ready marker, while flyingBacon is what moves.
    // Picking up hides strip pieceIndex on the plate; then either BaconInPan() shows it in the pan
    // or BaconBack() shows it on the plate again. The number must not change between the two, or
    // the wrong strip would reappear.
    carry.add({.object = baconPlate.get(),
               .target = pan,
               .drop = [this] { BaconInPan(); },
               .carryZ = 20,
               .picked = [this] { plateBacon(pieceIndex)->setVisible(false); },
               .home = [this] { BaconBack(); },
               .part = flyingBacon.get(),
               .standIn = true});
    // These tongs are registered twice, here for bacon and below for ham. Their opacity decides
    // which entry applies: SpatulaCome() sets 255 for FlipBacon(), Spatula3Come() sets 253 for
    // FlipHam(). The serving tongs are split in the same way.
    carry.add({.object = flipTongs.get(), .target = pan, .drop = [this] { FlipBacon(); }, .carryZ = 13,
               .restoreZ = true, .hint = false});
    carry.add({.object = serveTongs.get(), .target = pan, .drop = [this] { ServeBacon(); }, .carryZ = 13,
               .restoreZ = true, .hint = false});
    carry.add({.object = hamPlate.get(),
               .target = pan,
               .drop = [this] { HamInPan(); },
               .carryZ = 20,
               .picked = [this] { plateHam(pieceIndex)->setVisible(false); },
               .home = [this] { HamBack(); },
               .part = flyingHam.get(),
               .standIn = true});
    carry.add({.object = flipTongs.get(), .target = pan, .drop = [this] { FlipHam(); }, .ready = 253,
               .carryZ = 13, .release = Release::Stay, .hint = false});
    carry.add({.object = serveTongs.get(), .target = pan, .drop = [this] { ServeHam(); }, .ready = 253,
               .carryZ = 13, .release = Release::Stay, .hint = false});

    addNextButton();
    addHands();

    pieceIndex = 1;
    stove.startPanEntrance(tapHand.get());
    return true;
}

// States 1, 2 and 3 are the oil, bacon and ham drags and must agree with hintTarget(). The tongs
// steps have no state here: they pass their own sound and nodes to promptDrag().
StageScene::HintLine BaconHam_S1::hintLine(int state) {
    switch (state) {
        case 1: return {"Add oil to pan.mp3", true};
        case 2: return {"z_AddBacon.mp3"};
        case 3: return {"z_AddHam.mp3"};
        default: return {};
    }
}

std::pair<Node*, Node*> BaconHam_S1::hintTarget(int state) {
    switch (state) {
        case 1: return {stove.oilBottle.get(), stove.panZone.get()};
        case 2: return {baconPlate.get(), stove.panZone.get()};
        case 3: return {hamPlate.get(), stove.panZone.get()};
        default: return {nullptr, nullptr};
    }
}

// The knob is asked about twice with different markers: 255 is the press that lights the stove and
// starts the oil step, 253 the one that switches it off and ends the level. The Next button
// answers only while its opacity is exactly 255.
bool BaconHam_S1::onTouchBegan(Touch* touch, Event*) {
    const Vec2 at = touch->getLocation();
    if (stove.knobAt(at, 255)) {
        stove.switchOn(tapHand.get());
        // Set before OilCome(), whose callback shows the hint for this state.
        hintState = 1;
        OilCome();
    }
    if (stove.knobAt(at, 253)) {
        stove.switchOff(tapHand.get());
        delayThen(stove.oilBottle.get(), 0.3f, [this] { LevelComplete(); });
    }
    if (nextButton->getOpacity() == 255 && nextButton->getBoundingBox().containsPoint(at)) pressNext();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Oil

void BaconHam_S1::OilCome() {
    stove.oilCome(1.8f, [this] { ShowHint(); });
}

void BaconHam_S1::PourOil() {
    // The pouring point follows the pan's actual x, so only the offset needs scaling: with scaleX
    // at 1.5 the bottle goes 135 to the right of panOil.
    const Vec2 over{stove.panOil->getPositionX() + 90 * scaleX, 658 * scaleY};
    stove.pourOil(over, true, [this] { BowlCome(); }, [this] { ToolCompleteParticle(); });
}

// ---------------------------------------------------------------------------------------------
// Bacon

void BaconHam_S1::BowlCome() {
    // The plate can be taken after 0.3 + 2.0 + 0.2 + 0.1 = 2.6 s, once it has stopped. The sound
    // runs on a separate timer and plays at 1.8 s, while the plate is still sliding in.
    hintState = 2;
    baconPlate->runAction(act::sequence({
        act::delay(0.3f),
        act::easeBackInOut(act::moveTo(2.0f, design(170, 659))),
        act::delay(0.2f),
        act::delay(0.1f),
        act::callBack([this] {
            baconPlate->setOpacity(255);
            ShowHint();
        }),
    }));
    delayThen(baconPlate.get(), 1.8f, [] { playEffect("pick_up_item.mp3"); });
}

// Undoes a pick-up that missed the pan. pieceIndex stays as it is, so the same strip is offered
// again, and 255 makes the plate ready for the next try.
void BaconHam_S1::BaconBack() {
    flyingBacon->setPosition(kParked);
    plateBacon(pieceIndex)->setVisible(true);
    baconPlate->setOpacity(255);
    ShowHint();
}

void BaconHam_S1::BaconInPan() {
    flyingBacon->setPosition(kParked);
    panBacon(pieceIndex)->setVisible(true);
    // After the third strip this becomes 4, which is past the end of the strip arrays. It stays so
    // during the frying, and the accessors must not be called with it until FryBacon() sets it
    // back to 1.
    pieceIndex += 1;
    if (pieceIndex <= 3) {
        baconPlate->setOpacity(255);
        ShowHint();
        return;
    }
    // All three are in: the plate stays busy and leaves, and the strips fry together.
    HideHint();
    baconPlate->runAction(act::sequence({act::delay(2.0f), act::moveTo(2.0f, design(-1170, 659))}));
    FryBacon();
}

// The strips fry on their own sprites, and only the third one's sequence leads on to the tongs. If
// another strip's list were made longer than 9 s, flipping would start while that strip was still
// frying.
void BaconHam_S1::FryBacon() {
    panBacon(1)->runAction(frying(panBacon(1), baconFrying(1)));
    panBacon(2)->runAction(frying(panBacon(2), baconFrying(2)));
    panBacon(3)->runAction(act::sequence({
        frying(panBacon(3), baconFrying(3)),
        act::callBack([this] {
            // By now the plate is long gone: it left within 2.0 + 2.0 = 4 s of the 9 s of frying.
            // Counting restarts at 1 for the turning round.
            baconPlate->setOpacity(254);
            pieceIndex = 1;
            ToolCompleteParticle();
            SpatulaCome();
        }),
    }));
}

// Runs once for each strip. On the second and third round the tongs already stand at this spot, so
// the move is just a short pause before they become ready again.
void BaconHam_S1::SpatulaCome() {
    flipTongs->runAction(act::sequence({
        act::delay(0.3f),
        act::moveTo(0.2f, design(438, 528)),
        act::callBack([] { playEffect("pick_up_item.mp3"); }),
        act::delay(0.2f),
        act::callBack([this] {
            flipTongs->setOpacity(255);
            promptDrag("z_Flip.mp3", flipTongs.get(), stove.panZone.get());
        }),
    }));
}

void BaconHam_S1::FlipBacon() {
    // The tongs lift the strip, hold it while it turns over and lay it back: the strip rises with them, not
    // out of their grip.
    flipTongs->runAction(act::sequence({
        act::moveTo(0.1f, design(438, 528)),
        act::moveBy(0.3f, {0, 150 * scaleY}),
        act::moveBy(0.45f, {20 * scaleX, 0}),
        act::moveBy(0.45f, {-20 * scaleX, 0}),
        act::moveBy(0.5f, {0, -150 * scaleY}),
        act::delay(0.2f),
        act::place(design(438, 528)),
    }));
    // The strip flipped is always the next in turn, wherever in the pan the tongs came down. It is lifted
    // fried side up, as it lies in the pan, whatever side the last strip showed when it was put back.
    flipTongsBacon->setTexture("BH_bacon_ani4.png");
    // The strip is a child of the tongs, so this only adds the turn: it tilts, narrows to a fifth
    // of its width, changes picture while thin and widens again. The two turns of 45 and -45
    // cancel out, leaving the sprite straight for the next strip. Both sequences last 2.0 s, and
    // the strip is back in the pan at 1.8 s, just as the tongs finish coming down.
    flipTongsBacon->runAction(act::sequence({
        act::callBack([this] {
            flipTongsBacon->setVisible(true);
            panBacon(pieceIndex)->setVisible(false);
            playEffect("snd_fry.mp3");
        }),
        act::delay(0.1f),
        act::rotateBy(0.3f, 45),
        act::scaleTo(0.3f, 0.2f, 1),
        act::rotateBy(0.1f, -45),
        act::callBack([this] {
            flipTongsBacon->setTexture("BH_bacon_ani2.png");
            playEffect("pick_up_item.mp3");
        }),
        act::scaleTo(0.5f, 1, 1),
        act::delay(0.5f),  // laid back by the tongs
        act::callBack([this] {
            flipTongsBacon->setVisible(false);
            panBacon(pieceIndex)->setVisible(true);
            playEffect("snd_fry.mp3");
        }),
        act::delay(0.2f),
        act::callBack([this] {
            // Advanced only after the strip is shown in the pan again, since both callbacks above
            // use the number to find it.
            pieceIndex += 1;
            CheckCompletion1();
        }),
    }));
}

// With strips left, the same tongs are offered again. After the third they leave, the count
// restarts for serving, and the other tongs come in 0.5 s later while the first are still on their
// way out.
void BaconHam_S1::CheckCompletion1() {
    if (pieceIndex <= 3) {
        SpatulaCome();
        return;
    }
    flipTongs->runAction(act::moveTo(2.0f, design(2438, 508)));
    ToolCompleteParticle();
    delayThen(stove.panBack.get(), 0.5f, [this] { Spatula2Come(); });
    pieceIndex = 1;
}

void BaconHam_S1::Spatula2Come() {
    stove.toolCome(serveTongs.get(),
                   {.to = {438, 528}, .wait = 0.3f, .move = 0.2f, .ease = false, .settle = 0.2f, .sound = 1.8f,
                    .ready = [this] { promptDrag("z_Serve.mp3", serveTongs.get(), stove.panZone.get()); }});
}

void BaconHam_S1::PlateCome() { stove.plateCome(); }

// The strip passes from pan to tongs at 1.0 s and from tongs to plate at 2.5 s. At each handover
// one sprite is hidden as its twin is shown, so only one is seen. The plate is called at the very
// start to have time to arrive.
void BaconHam_S1::ServeBacon() {
    serveTongs->runAction(act::sequence({
        act::callBack([this] { PlateCome(); }),
        act::rotateTo(0.5f, 0),
        act::moveTo(0.5f, design(508, 508)),
        act::callBack([this] {
            playEffect("pick_up_item.mp3");
            panBacon(pieceIndex)->setVisible(false);
            serveTongsBacon->setVisible(true);
        }),
        act::moveTo(0.5f, design(528, 558)),
        act::moveTo(0.5f, design(601, 689)),
        act::moveTo(0.3f, design(641, 695)),
        act::delay(0.2f),
        act::callBack([this] {
            serveTongsBacon->setVisible(false);
            PlatePanCakeVisible();
        }),
        act::delay(0.1f),
        act::callBack([this] { CheckCompletion(); }),
    }));
}

// Shows the served strip, then advances the count. It must run after the pan strip has been hidden
// and before CheckCompletion() reads the new number.
void BaconHam_S1::PlatePanCakeVisible() {
    servedBacon(pieceIndex)->setVisible(true);
    pieceIndex += 1;
}

// Numbers 2 and 3 bring the serving tongs back for another strip. At 4 the full plate moves to the
// middle, and the ham begins only when it has arrived, so its next move does not clash with this
// one.
void BaconHam_S1::CheckCompletion() {
    if (pieceIndex <= 3) {
        delayThen(stove.panBack.get(), 0.2f, [this] { Spatula2Come(); });
        return;
    }
    serveTongs->runAction(act::moveTo(2.0f, design(2438, 508)));
    baconServingPlate->runAction(act::sequence({
        act::delay(0.1f),
        act::easeBackInOut(act::moveTo(1.0f, design(508, 659))),
        act::callBack([this] { HamBowlCome(); }),
    }));
}

// ---------------------------------------------------------------------------------------------
// Ham

void BaconHam_S1::HamBowlCome() {
    pieceIndex = 1;
    hintState = 3;
    baconServingPlate->runAction(act::easeBackInOut(act::moveTo(1.0f, design(3581, 659))));
    hamPlate->runAction(act::sequence({
        act::delay(0.3f),
        act::easeBackInOut(act::moveTo(2.0f, design(170, 659))),
        act::delay(0.2f),
        act::delay(0.1f),
        act::callBack([this] {
            hamPlate->setOpacity(255);
            ShowHint();
        }),
    }));
    delayThen(hamPlate.get(), 1.8f, [] { playEffect("pick_up_item.mp3"); });
}

void BaconHam_S1::HamBack() {
    flyingHam->setPosition(kParked);
    plateHam(pieceIndex)->setVisible(true);
    hamPlate->setOpacity(255);
    ShowHint();
}

// Twelve jiggles make 6 s, and their offsets cancel out. That matters because the same sprite is
// fried again for each slice and would otherwise drift across the pan.
ActionPtr BaconHam_S1::HamFirstSide() {
    return frying(panHam.get(), {J(-5, -5), S, J(5, 5), J(-5, -5), J(5, 5),
                                 P("BH_ham_ani2.png"), S,
                                 J(-5, -5), J(5, 5), J(-5, -5), S, J(5, 5),
                                 P("BH_ham_ani3.png"), S,
                                 J(-5, -5), J(5, 5), J(-5, -5), S, J(5, 5),
                                 P("BH_ham_ani4.png")});
}

ActionPtr BaconHam_S1::HamSecondSide() {
    return frying(panHam.get(), {J(-5, -5), S, J(5, 5), J(-5, -5), J(5, 5),
                                 P("BH_ham_ani2.png"), S,
                                 J(-5, -5), J(5, 5), S, J(-5, -5), J(5, 5),
                                 P("BH_ham_ani3.png"), S,
                                 J(-5, -5), J(5, 5), S, J(-5, -5), J(5, 5),
                                 P("BH_ham_ani4.png"), S});
}

// The plate is not made ready again here and pieceIndex does not advance, unlike with the bacon: a
// slice keeps its number until it is served, and the next cannot be taken before that. The
// flipping tongs are called after 1.9 s of settling, 6 s of frying and 0.1 s, 8 s in all.
void BaconHam_S1::HamInPan() {
    flyingHam->setPosition(kParked);
    // The previous slice left this sprite with its fried picture.
    panHam->setTexture("BH_ham_ani1.png");
    panHam->setVisible(true);
    panHam->runAction(act::sequence({
        act::delay(0.2f),
        act::scaleTo(1.5f, scaleX, scaleY),
        act::delay(0.2f),
        act::callBack([this] { stove.bubbles->setVisible(true); }),
        HamFirstSide(),
        act::delay(0.1f),
        act::callBack([this] { Spatula3Come(); }),
    }));
}

void BaconHam_S1::Spatula3Come() {
    flipTongs->runAction(act::sequence({
        act::delay(0.3f),
        act::moveTo(2.0f, design(438, 508)),
        act::callBack([this] {
            // Set on arrival, 2.3 s after the call, so the tongs cannot be taken while sliding in.
            // The value 253 selects the FlipHam() entry.
            flipTongs->setOpacity(253);
            promptDrag("z_Flip.mp3", flipTongs.get(), stove.panZone.get());
        }),
        act::delay(0.2f),
    }));
    delayThen(flipTongs.get(), 1.8f, [] { playEffect("pick_up_item.mp3"); });
}

void BaconHam_S1::FlipHam() {
    // As with the bacon, the tongs themselves lift the slice and lay it back.
    flipTongs->runAction(act::sequence({
        act::moveTo(0.1f, design(438, 508)),
        act::moveBy(0.5f, {0, 150 * scaleY}),
        act::moveBy(0.6f, {20 * scaleX, 0}),
        act::moveBy(0.25f, {0, -150 * scaleY}),
        act::moveTo(0.65f, design(458, 528)),
        act::moveTo(1.0f, design(1408, 688)),
    }));
    flipTongsHam->setTexture("BH_ham_ani4.png");
    flipTongsHam->runAction(act::sequence({
        act::callBack([this] {
            flipTongsHam->setVisible(true);
            panHam->setVisible(false);
        }),
        act::delay(0.1f),
        act::spawn({act::rotateBy(0.25f, 45), act::delay(0.5f)}),
        act::scaleTo(0.25f, 0.2f, 1),
        act::rotateBy(0.1f, -45),
        act::callBack([this] {
            playEffect("snd_fry.mp3");
            flipTongsHam->setTexture("BH_ham_ani1.png");
        }),
        act::scaleTo(0.25f, 1, 1),
        act::delay(0.25f),  // laid back by the tongs
        act::callBack([this] {
            flipTongsHam->setVisible(false);
            panHam->setVisible(true);
            // The other side fries.
            panHam->runAction(act::sequence({
                act::delay(0.2f),
                act::callBack([] { playEffect("snd_fry.mp3"); }),
                act::scaleTo(1.5f, scaleX, scaleY),
                act::delay(0.2f),
                act::callBack([this] {
                    stove.bubbles->setVisible(true);
                    playEffect("snd_fry.mp3");
                }),
                HamSecondSide(),
                act::callBack([this] { Spatula4Come(); }),
            }));
        }),
    }));
}

void BaconHam_S1::Spatula4Come() {
    serveTongs->runAction(act::sequence({
        act::delay(0.3f),
        act::moveTo(2.0f, design(438, 508)),
        act::callBack([this] {
            serveTongs->setOpacity(253);
            promptDrag("z_Serve.mp3", serveTongs.get(), stove.panZone.get());
        }),
        act::delay(0.2f),
    }));
    delayThen(serveTongs.get(), 1.8f, [] { playEffect("pick_up_item.mp3"); });
}

// Called for each slice. From the second on the plate already stands here, so the move changes
// nothing visible and only the sound repeats.
void BaconHam_S1::PlateHameCome() {
    hamServingPlate->runAction(act::easeBackInOut(act::moveTo(1.0f, design(581, 659))));
    delayThen(hamServingPlate.get(), 0.8f, [] { playEffect("pick_up_item.mp3"); });
}

void BaconHam_S1::ServeHam() {
    // Lifts the tongs above the plates, which lie at 20.
    serveTongs->setLocalZOrder(200);
    serveTongs->runAction(act::sequence({
        act::callBack([this] { PlateHameCome(); }),
        act::rotateTo(0.5f, 0),
        act::moveTo(0.5f, design(508, 508)),
        act::callBack([this] {
            playEffect("pick_up_item.mp3");
            panHam->setVisible(false);
            serveTongsHam->setVisible(true);
        }),
        act::moveTo(0.5f, design(528, 558)),
        act::moveTo(0.5f, design(601, 689)),
        act::moveTo(0.3f, design(641, 695)),
        act::callBack([] { playEffect("pick_up_item.mp3"); }),
        act::delay(0.2f),
        act::callBack([this] {
            serveTongsHam->setVisible(false);
            servedHam(pieceIndex)->setVisible(true);
        }),
        act::delay(0.5f),
        act::moveTo(2.0f, design(2581, 659)),
        act::callBack([this] {
            ShowHint();
            CheckHamCompletion1();
        }),
    }));
}

// The old number decides: after slices 1 and 2 the ham plate becomes ready again 0.1 s later, and
// slice 3 opens the way to switching off the stove. The plate then stays unready, so the count of
// 4 is not used to look up a slice.
void BaconHam_S1::CheckHamCompletion1() {
    const int served = pieceIndex;
    pieceIndex += 1;
    if (served > 2) {
        // The last slice is on its plate: the stove may be switched off.
        HideHint();
        stove.panBack->runAction(act::callBack([this] { stove.allowSwitchOff(tapHand.get()); }));
        return;
    }
    delayThen(hamPlate.get(), 0.1f, [this] {
        hamPlate->setOpacity(255);
        promptHintStep();
    });
}
