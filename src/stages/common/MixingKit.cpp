/*
 * Builds timed action sequences for a cooking step (items arriving and leaving, pours, egg cracks)
 * and runs the stirring. The free functions queue actions on the nodes they are given and return
 * at once, so whatever must wait for the end goes into a callback. Whisk keeps state between
 * touches: picked() arms it, touchMoved() passes on the carrying finger's moves to stir(), and the
 * round ends in finish() or, when the stirrer was sent home, in released(). It reads the carry
 * table to know whether its rule is active, so the table must handle each touch first.
 */
#include "stages/common/MixingKit.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "Action.h"
#include "Engine.h"
#include "app/SceneUtil.h"

using namespace eng;

namespace tavolette::mixing {

// The opacity becomes 255 only 2.2 s after the lead-in. That is the default ready value of a carry
// rule, so an item that starts at another opacity cannot be picked up by such a rule while it
// travels.
void comeIn(Node* item, Arrival a) {
    if (!item) return;
    std::vector<ActionPtr> steps;
    if (a.leadIn > 0) steps.push_back(act::delay(a.leadIn));
    steps.push_back(act::easeBackInOut(act::moveTo(2.0f, a.to)));
    steps.push_back(act::delay(0.2f));
    // The voice is copied into the callback because `a` is gone by the time it runs.
    steps.push_back(act::callBack([item, voice = a.voice] {
        item->setOpacity(255);
        if (!voice.empty()) playEffect(voice);
    }));
    if (a.ready) steps.push_back(act::callBack(a.ready));
    item->runAction(act::sequence(std::move(steps)));
    // Scheduled apart from the sequence, so the lead-in is not added to it. A negative value means
    // no sound, while zero still plays one.
    if (a.pickUpSoundAfter >= 0) delayThen(item, a.pickUpSoundAfter, [] { playEffect("pick_up_item.mp3"); });
}

void jumpAndLeave(Node* item, Vec2 from, Vec2 to) {
    if (!item) return;
    item->runAction(act::sequence({act::place(from), act::easeBackInOut(act::moveTo(2.0f, to))}));
}

void leave(Node* item, Vec2 to, bool ease) {
    if (!item) return;
    IntervalPtr move = act::moveTo(2.0f, to);
    // Both branches are turned into ActionPtr because the conditional needs one common type.
    item->runAction(ease ? ActionPtr(act::easeBackInOut(move)) : ActionPtr(move));
}

// Each layer gets its own sequence with the same timing, so back and front travel as one bowl. The
// sound hangs on the back layer alone and is heard once.
void bowlEntrance(Node* back, Node* front, Vec2 at, float soundAfter) {
    for (Node* layer : {back, front})
        if (layer) layer->runAction(act::sequence({act::delay(0.6f), act::easeBackInOut(act::moveTo(2.0f, at))}));
    if (back) delayThen(back, soundAfter, [] { playEffect("pick_up_item.mp3"); });
}

// The effect is a child of the pouring sprite, so `at` and `rotation` are in that sprite's space
// and the stream follows its shaking.
std::shared_ptr<ParticleEffect> addPourParticle(Node* pourSprite, const std::string& file, const std::string& name,
                                                Vec2 at, int z, float rotation) {
    auto p = named(ParticleEffect::create(file), name);
    p->setPosition(at);
    p->setRotation(rotation);
    pourSprite->addChild(p, z);
    return p;
}

// The four moves add up to zero, so the sprite shakes for 2 s about `start`. `reveal` runs after
// the first 0.5 s, and `done` comes last, with the sprite parked, the particle hidden and the loop
// stopped. Stopping the loop is itself a step, so the sequence must run to its end for the sound
// to cease.
void shakingPour(Node* pourSprite, Shake s) {
    if (!pourSprite) return;
    // The loop's id: its end stops this loop alone, never the praise or a voice.
    auto loopId = std::make_shared<unsigned>(0);
    pourSprite->runAction(act::sequence({
        act::place(s.start),
        act::callBack([loopId, sound = s.loopSound] { *loopId = playEffect(sound, true); }),
        act::moveBy(0.5f, {10, 10}),
        act::callBack([reveal = s.reveal] {
            if (reveal) reveal();
        }),
        act::moveBy(0.5f, {-10, -10}),
        act::moveBy(0.5f, {10, 10}),
        act::moveBy(0.5f, {-10, -10}),
        act::place(s.park),
        act::callBack([particle = s.particle, loopId] {
            if (particle) particle->setVisible(false);
            Engine::get().audio().stopEffect(*loopId);
        }),
        act::callBack([done = s.done] {
            if (done) done();
        }),
    }));
}

void fadeInLayer(Node* layer) {
    if (!layer) return;
    layer->setVisible(true);
    layer->runAction(act::fadeIn(0.7f));
}

// The scales are final values, not factors, so growth is seen only if the layer starts smaller.
void growLayer(Node* layer, float sx, float sy) {
    if (!layer) return;
    layer->setVisible(true);
    layer->runAction(act::scaleTo(0.7f, sx, sy));
}

// Order: knocks, picture change, moves after the crack, park, shells, settle, done. The sound
// plays once, just before or just after parking.
void crackEgg(Node* egg, Crack c) {
    if (!egg) return;
    std::vector<ActionPtr> steps;
    if (c.showFirst) steps.push_back(act::show());
    steps.push_back(act::place(c.from));
    for (const EggMove& m : c.knocks) steps.push_back(act::moveTo(m.seconds, m.to));
    steps.push_back(act::callBack([egg, picture = c.crackedPicture] {
        // A node that is not a Sprite keeps its look, and the sequence goes on.
        if (auto* sprite = dynamic_cast<Sprite*>(egg)) sprite->setTexture(picture);
    }));
    for (const EggMove& m : c.afterCrack) steps.push_back(act::moveTo(m.seconds, m.to));
    auto sound = act::callBack([sound = c.sound] {
        if (!sound.empty()) playEffect(sound);
    });
    if (!c.soundAfterPark) steps.push_back(sound);
    steps.push_back(act::place(c.park));
    if (c.soundAfterPark) steps.push_back(sound);
    steps.push_back(act::callBack([shells = c.shells] {
        if (shells) shells();
    }));
    // Counted from the moment `shells` runs. If that calls openShells, the drop needs 0.3 + 1.0 =
    // 1.3 s, so a shorter settle lets `done` run before it has landed.
    steps.push_back(act::delay(c.settle));
    steps.push_back(act::callBack([done = c.done] {
        if (done) done();
    }));
    egg->runAction(act::sequence(std::move(steps)));
}

// `from` is used as given, so it must already be converted, unlike the points passed through `d`
// here. The picture changes at (202, 446), the last knock.
Crack bowlCrack(Design d, Vec2 from) {
    Crack c;
    c.from = from;
    c.knocks = {{d(202, 446)}, {d(200, 494)}, {d(202, 446)}};
    c.afterCrack = {{d(200, 494)}, {d(384, 590), 0.5f}};
    return c;
}

// The starting angle is set outright because the turn is relative: the left half goes from -25 to
// 10 each time, where a second egg would otherwise begin at 10. The right half mirrors it, from 25
// to -10.
void openShells(const Shells& s) {
    if (s.left)
        s.left->runAction(act::sequence({
            act::callBack([n = s.left] { n->setRotation(-25); }),
            act::place(s.leftAt),
            act::rotateBy(1.0f, 35),
            act::place(s.park),
        }));
    if (s.right)
        s.right->runAction(act::sequence({
            act::callBack([n = s.right] { n->setRotation(25); }),
            act::place(s.rightAt),
            act::rotateBy(1.0f, -35),
            act::place(s.park),
        }));
    if (s.drop)
        s.drop->runAction(act::sequence({
            act::delay(0.3f),
            act::place(s.dropFrom),
            act::moveTo(1.0f, s.dropTo),
            act::place(s.park),
        }));
}

Shells bowlShells(Design d, Node* left, Node* right, Node* drop) {
    return {.left = left,
            .right = right,
            .drop = drop,
            .leftAt = d(390, 662),
            .rightAt = d(384, 662),
            .dropFrom = d(369, 517),
            .dropTo = d(375, 369),
            .park = d(10000, 10000)};
}

// The plate is the lock for its eggs: at 254 it refuses another pick-up. The egg keeps its own
// z-order and the plate is raised instead. After a successful drop `home` does not run, so the
// plate stays at 254 and z 100 until the caller changes it. A null plate makes canPick false, so
// the other callbacks never touch it.
CarryRule eggFromPlate(Node* egg, Node* plate, Node* target, Node* probe, std::function<void()> drop,
                       std::function<void()> showHint, std::function<bool()> canPick) {
    // The plate's z-order when the egg was taken, for its way back.
    auto plateZ = std::make_shared<int>(plate ? plate->getLocalZOrder() : 0);
    return {
        .object = egg,
        .target = target,
        .drop = std::move(drop),
        .test = DropTest::Probe,
        .carryZ = egg ? egg->getLocalZOrder() : 0,
        .canPick = [plate, canPick = std::move(canPick)] {
            return plate && plate->getOpacity() == 255 && (!canPick || canPick());
        },
        .picked =
            [plate, plateZ] {
                plate->setOpacity(254);
                *plateZ = plate->getLocalZOrder();
                plate->setLocalZOrder(100);
            },
        .home =
            [egg, plate, probe, plateZ, showHint = std::move(showHint)] {
                // A rule with its own `home` replaces the table's ending, so opacity and hint must
                // be restored here.
                if (probe) probe->setPosition(10000, 10000);
                egg->setOpacity(255);
                plate->setOpacity(255);
                plate->setLocalZOrder(*plateZ);
                if (showHint) showHint();
            },
        .probe = probe,
    };
}

// Each picture takes four beats of 0.2 s and is set at the end of its 0.8 s, so the first appears
// after 0.8 s and the fourth as the 3.2 s run ends.
ActionPtr mixingAnimation(const std::array<std::string, 4>& frames, Sprite* mixture) {
    std::vector<ActionPtr> steps;
    auto flip = [mixture](bool on) { return act::callBack([mixture, on] { mixture->setFlippedX(on); }); };
    for (const std::string& frame : frames) {
        steps.push_back(flip(true));
        steps.push_back(act::delay(0.2f));
        steps.push_back(flip(false));
        steps.push_back(act::delay(0.2f));
        steps.push_back(flip(true));
        steps.push_back(act::delay(0.2f));
        steps.push_back(act::callBack([mixture] {
            mixture->setFlippedX(false);
            mixture->setFlippedX(true);
        }));
        steps.push_back(act::delay(0.2f));
        steps.push_back(act::callBack([mixture, frame] {
            mixture->setFlippedX(false);
            mixture->setTexture(frame);
        }));
    }
    return act::sequence(std::move(steps));
}

// The stirring's own sound stops with it; whatever else is playing (the praise) plays on.
void Whisk::stopSwish() {
    if (swishId) Engine::get().audio().stopEffect(swishId);
    swishId = 0;
}

void Whisk::picked() {
    if (finishedMixing) return;
    active = true;
    // Zero means no stroke counted yet, so the first move in the bowl counts one.
    lastStirFrame = 0;
    if (parts.probe) parts.probe->setPosition(10000, 10000);
}

// Returns true only for the move that completes the mixing. Progress is the counter's opacity,
// which leaving the bowl does not reset.
bool Whisk::stir(Vec2 at) {
    if (!active || finishedMixing) return false;
    Parts& p = parts;
    p.probe->setScale(0.5f * p.scaleX, 0.5f * p.scaleY);
    p.probe->setPosition(inParentSpace(p.probe, at));
    if (!p.probe->getWorldBoundingBox().intersectsRect(p.bowl->getWorldBoundingBox())) {
        // Out of the bowl: the mixture stops where it is; the whisk stays where it last stirred.
        p.mixture->stopAllActions();
        p.mixture->setScale(p.scaleX, p.scaleY);
        // Without this, the frames spent outside would count as strokes on the way back in.
        lastStirFrame = 0;
        return false;
    }
    p.stirrer->setVisible(false);
    p.whisk->setPosition(inParentSpace(p.whisk, at));
    p.whisk->setLocalZOrder(100);
    if (p.toMixture) p.toMixture();
    p.mixture->setOpacity(255);
    p.counter->setLocalZOrder(-100);
    // The count goes by the frames stirred, not by the moves the screen reports: a finger's moves come once a
    // shown frame (twice a game frame on a 120 Hz screen, every other one at 30 Hz), so a move counts the game
    // frames since the last counted one (none for a second move in the same frame, one for the first move in
    // the bowl, at most a few after a still finger).
    const uint64_t frame = eng::Engine::get().getFrame();
    // With the last count at frame 100, a move at frame 103 gives 3 strokes or the cap, whichever
    // is less.
    const int strokes =
        lastStirFrame == 0 ? 1 : static_cast<int>(std::min<uint64_t>(frame - lastStirFrame, kMaxStrokesAMove));
    if (strokes > 0) lastStirFrame = frame;
    for (int i = 0; i < strokes; ++i) {
        // From opacity 255, 254 strokes bring it down to 1 and the 255th finishes.
        if (p.counter->getOpacity() < 2) {
            finish();
            return true;
        }
        p.counter->setOpacity(p.counter->getOpacity() - 1);
    }
    // Started only when nothing runs, since a new one on every move would pile up.
    if (p.mixture->getNumberOfRunningActions() == 0) p.mixture->runAction(mixingAnimation(p.frames, p.mixture));
    // The swish plays again once it has played out, not on every move.
    if (p.soundClock && p.soundClock->getNumberOfRunningActions() == 0)
        p.soundClock->runAction(act::sequence({
            act::callBack([this] { swishId = playEffect("snd_stir_the_batter.mp3"); }),
            act::delay(kStirSoundSeconds),
        }));
    return false;
}

void Whisk::finish() {
    Parts& p = parts;
    active = false;
    finishedMixing = true;
    stopSwish();
    p.mixture->stopAllActions();
    p.mixture->setFlippedX(false);
    p.mixture->setScale(p.scaleX, p.scaleY);
    p.mixture->setTexture(p.finishedPicture);
    p.mixture->setLocalZOrder(p.finishedZ);
    p.counter->setOpacity(0);
    // Must come before the sequence below, which may run on this same node and would be cancelled
    // with the rest.
    if (p.soundClock) p.soundClock->stopAllActions();
    Node* clock = p.soundClock ? p.soundClock : p.stirrer;
    // The callbacks hold copies of the parts, so they do not reach back into the Whisk.
    clock->runAction(act::sequence({
        act::callBack([p] {
            p.probe->setPosition(10000, 10000);
            p.stirrer->setVisible(true);
            p.whisk->setPosition(10000, 10000);
        }),
        act::callBack([finished = p.finished] {
            if (finished) finished();
        }),
    }));
}

void Whisk::touchMoved(Touch* touch) {
    CarryTable* carry = parts.carry;
    if (!carry || carry->activeRule() != parts.carryRule || touch->getId() != carry->finger()) return;
    // Finished: the stirrer is already leaving, so the lift that follows sends nothing home.
    if (stir(touch->getLocation())) carry->letGo();
}

// Another finger's lift leaves the rule active, so stirring goes on.
void Whisk::touchEnded() {
    // The carry table has already sent the stirrer home if this was its finger.
    if (active && parts.carry && parts.carry->activeRule() != parts.carryRule) released();
}

// Undoes what stir() shows but leaves the counter alone, so the next pick-up continues from there.
// After finish() it does nothing.
void Whisk::released() {
    if (!active) return;
    active = false;
    Parts& p = parts;
    p.mixture->stopAllActions();
    stopSwish();
    if (p.soundClock) p.soundClock->stopAllActions();
    p.probe->setPosition(10000, 10000);
    p.stirrer->setVisible(true);
    p.whisk->setPosition(10000, 100000);
}

}  // namespace tavolette::mixing
