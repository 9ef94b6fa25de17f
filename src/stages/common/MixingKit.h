// The mixing kit: the pieces the bowl stages (pancake batter, omelette mixing) are made of, written once so that
// any stage that pours, shakes, cracks or whisks does it the same way.
//
//  * comeIn / jumpAndLeave / leave: an item sliding onto the counter (busy 254 until it has stood still for
//    0.2 s, then ready 255 with its voice prompt and the hint) and sliding away again.
//  * bowlEntrance: the mixing bowl's back and front layers sliding in together.
//  * shakingPour: a packet or shaker tipped over the target, shaken for 2 s with its particles and a looped sound,
//    revealing what it pours after the first half second; then parked and `done` (praise, Go, next Come).
//  * crackEgg + openShells: an egg knocked on a rim until its shell cracks, lifted over the middle, the shell
//    halves opening and the egg falling out; `done` after the shells have settled.
//  * eggFromPlate: the carry rule of an egg taken off its plate (the plate is the one that goes busy).
//  * Whisk: the stirring counter. Every game frame in which the finger carrying the whisk moves with its probe on
//    the bowl counts once (however many moves the screen reports in it); each such move turns the bowl's layers
//    into the mixture and keeps the mixing animation going; the count survives a release; the last one finishes.
//
// All points given to the kit are in the scene's space (already multiplied by scaleX, scaleY): build them with
// Design, which the stage makes from its scale factors. Actions run on the nodes given, so they stop with them.
//
// A pancake step, for example:
//
//     Design d{scaleX, scaleY};
//     mixing::comeIn(flourPacket.get(), {.to = d(593, 706), .leadIn = 0.6f, .voice = "Add Flour.mp3",
//                                        .pickUpSoundAfter = 2.2f, .ready = [this] { ShowHint(); }});
//     mixing::shakingPour(flourPouring.get(), {.start = d(430, 600), .loopSound = "snd_flour.mp3",
//                                              .reveal = [this] { mixing::fadeInLayer(bowlFlour.get()); },
//                                              .particle = flourParticle.get(),
//                                              .done = [this] { ToolCompleteParticle(); FlourGo(); MilkCome(); }});
//
// An egg cracked into a pan instead of a bowl gives its own knocks and falling points:
//
//     mixing::crackEgg(crackingEgg.get(), {.from = at, .knocks = {{d(306, 407)}, {d(306, 427)}, {d(306, 407)}},
//                                          .afterCrack = {{d(387, 649)}}, .sound = first ? "snd_crack_egg.mp3" : "",
//                                          .soundAfterPark = true, .shells = [this] { EggPartAnimation(); },
//                                          .done = [this] { ... }, .showFirst = true});
//     mixing::openShells({.left = shellLeft.get(), .right = shellRight.get(), .drop = eggDrop.get(),
//                         .leftAt = d(390, 662), .rightAt = d(384, 662), .dropFrom = d(380, 517),
//                         .dropTo = d(380, 488), .park = d(10000, 10000)});
//
// The whisk: the stirrer is an ordinary carry rule without a target (it is never dropped; a lift sends it home),
// whose `picked` tells the Whisk; the stage's onTouchMoved and onTouchEnded hand every touch on:
//
//     stirCarry = carry.add({.object = stirrer.get(), .picked = [this] { whisk.picked(); }, .restoreZ = true});
//     whisk.setup({... the sprites ..., .finished = [this] { StirGo(); ToolCompleteParticle(); LevelComplete(); },
//                  .carry = &carry, .carryRule = stirCarry});
//     void onTouchMoved(Touch* t, Event*) override { whisk.touchMoved(t); }
//     void onTouchEnded(Touch*, Event*) override { whisk.touchEnded(); }
//
// with watchCancelledTouches() in init, so that a touch the system takes away ends the stirring too.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Geometry.h"
#include "Node.h"
#include "ParticleEffect.h"
#include "stages/common/Carry.h"

namespace tavolette::mixing {

// Design units to scene space.
struct Design {
    float sx = 1, sy = 1;
    eng::Vec2 operator()(float x, float y) const { return {x * sx, y * sy}; }
};

// ---- Items arriving and leaving ----------------------------------------------------------------------------

struct Arrival {
    eng::Vec2 to;                  // where it stands, ready
    float leadIn = 0;              // seconds before the 2 s move (ease back-in-out)
    std::string voice;             // the prompt when it is ready; "" none
    float pickUpSoundAfter = -1;   // "pick_up_item.mp3" this long after the call; < 0 none
    std::function<void()> ready;   // after the opacity is 255 and the voice has started (the stage's ShowHint)
};
// Lead-in, the move, 0.2 s standing still, then opacity 255, the voice and `ready`. The item should be busy (254)
// meanwhile; the kit does not set that itself, so a stage may lock an item before calling.
void comeIn(eng::Node* item, Arrival a);
// Jumps to `from` and slides to `to` in 2 s with ease back-in-out (a poured item coming back into view).
void jumpAndLeave(eng::Node* item, eng::Vec2 from, eng::Vec2 to);
// Slides from where it is to `to` in 2 s, eased back-in-out or linear.
void leave(eng::Node* item, eng::Vec2 to, bool ease = true);

// The bowl's back and front layers wait 0.6 s and slide to `at` in 2 s (ease back-in-out);
// "pick_up_item.mp3" plays `soundAfter` seconds after the call (an action of the back layer).
void bowlEntrance(eng::Node* back, eng::Node* front, eng::Vec2 at, float soundAfter);

// ---- Pouring and shaking -----------------------------------------------------------------------------------

// A pour's particle effect hung on the tipped picture at local `at`, turned by `rotation` degrees; it emits from
// the start and is seen whenever its picture is on screen.
std::shared_ptr<eng::ParticleEffect> addPourParticle(eng::Node* pourSprite, const std::string& file,
                                                     const std::string& name, eng::Vec2 at, int z, float rotation);

struct Shake {
    eng::Vec2 start;                            // the tipped picture jumps here
    std::string loopSound = "snd_Suger.mp3";    // looped while it shakes
    std::function<void()> reveal;               // after the first half second: what it pours shows
    eng::Node* particle = nullptr;              // hidden when the shaking ends; null: left as it is
    eng::Vec2 park{10000, 10000};               // where the tipped picture goes afterwards (plain)
    std::function<void()> done;                 // praise, the item's Go, the next Come
};
// Runs on the tipped picture: jump to the start, the loop, four shakes of (10, 10) units back and forth in
// 0.5 s each (reveal after the first), the park, the particle hidden, the sound stopped, then `done`. 2.0 s.
void shakingPour(eng::Node* pourSprite, Shake s);
// Two common reveals: shown and faded in over 0.7 s; shown and grown to (sx, sy) in 0.7 s.
void fadeInLayer(eng::Node* layer);
void growLayer(eng::Node* layer, float sx, float sy);

// ---- Eggs --------------------------------------------------------------------------------------------------

struct EggMove {
    eng::Vec2 to;
    float seconds = 0.3f;
};
struct Crack {
    eng::Vec2 from;                                  // where the finger let it go
    std::vector<EggMove> knocks;                     // knocking on the rim, shell whole
    std::string crackedPicture = "Omlet1_egg_ani_2.png";
    std::vector<EggMove> afterCrack;                 // lifted over the middle, shell cracked
    std::string sound = "snd_crack_egg.mp3";         // "" cracked without a sound
    bool soundAfterPark = false;                     // the sound plays after the egg is parked, not before
    eng::Vec2 park{10000, 10000};                    // plain
    std::function<void()> shells;                    // the shell halves open (the stage's EggPartAnimation)
    float settle = 1.3f;                             // wait after the shells start
    std::function<void()> done;                      // the egg is in
    bool showFirst = false;                          // make the egg visible before it jumps to the finger
};
// The knocks, the picture change, the lift, the sound, the park, the shells, the wait, `done`. The cracked
// picture stays on the egg: a second egg knocks with it from the start. Moves are linear.
void crackEgg(eng::Node* egg, Crack c);
// The knocks on the left rim of a bowl at design (384, 365) and the lift over its middle.
Crack bowlCrack(Design d, eng::Vec2 from);

struct Shells {
    eng::Node* left = nullptr;    // anchor (1, 1)
    eng::Node* right = nullptr;   // anchor (0, 1), mirrored
    eng::Node* drop = nullptr;    // the falling egg
    eng::Vec2 leftAt, rightAt;    // where the halves hang while they open
    eng::Vec2 dropFrom, dropTo;   // the egg's fall (1 s, after 0.3 s)
    eng::Vec2 park;               // where each goes afterwards
};
// The halves turn open by 35 degrees in 1 s while the egg falls out; then each is parked.
void openShells(const Shells& s);
// The shells and the fall over a bowl at design (384, 365).
Shells bowlShells(Design d, eng::Node* left, eng::Node* right, eng::Node* drop);

// The carry rule of an egg on a plate: the finger lands on the egg, which follows it off the plate (staying the
// plate's child) while the plate goes busy and is raised to z 100; its probe box meeting the target drops it.
// `canPick` adds a condition (the egg's own lock); `showHint` runs once it is back on the plate and the plate is
// ready again.
tavolette::CarryRule eggFromPlate(eng::Node* egg, eng::Node* plate, eng::Node* target, eng::Node* probe,
                                  std::function<void()> drop, std::function<void()> showHint,
                                  std::function<bool()> canPick = {});

// ---- Whisking ----------------------------------------------------------------------------------------------

// The mixing animation (3.2 s): four blocks of flips every 0.2 s, block k ending on frames[k].
eng::ActionPtr mixingAnimation(const std::array<std::string, 4>& frames, eng::Sprite* mixture);

class Whisk {
public:
    struct Parts {
        eng::Sprite* stirrer = nullptr;   // the whisk the child carries (hidden while it is in the bowl)
        eng::Sprite* whisk = nullptr;     // the whisk shown in the bowl, on the finger
        eng::Sprite* mixture = nullptr;   // the bowl's contents once stirring has begun
        eng::Node* probe = nullptr;       // the fingertip probe; half size while stirring
        eng::Node* bowl = nullptr;        // the probe must touch its box
        eng::Node* counter = nullptr;     // counts down in its opacity (255 after the eggs)
        eng::Node* soundClock = nullptr;  // runs the stirring sound's action (the background)
        float scaleX = 1, scaleY = 1;
        std::array<std::string, 4> frames;
        std::string finishedPicture;
        int finishedZ = 3;
        std::function<void()> toMixture;  // the separate layers give way to the mixture (every counted move)
        std::function<void()> finished;   // the stage's StirGo, praise and LevelComplete
        tavolette::CarryTable* carry = nullptr;  // the stage's table and the stirrer's rule in it
        int carryRule = -1;
    };
    void setup(Parts p) { parts = std::move(p); }
    // The stirrer has been picked up.
    void picked();
    // A move of the finger that carries the stirrer, at `at`. Returns true when this move finished the mixing:
    // the stage then lets the stirrer go (it is already leaving).
    bool stir(eng::Vec2 at);
    // The finger carrying the stirrer has lifted before the end: the animation and sounds stop, the stirrer
    // shows again on its way home; the count stays.
    void released();
    // The stage's touch handlers hand every move and every lift here (after the carry table has seen them).
    void touchMoved(eng::Touch* touch);
    void touchEnded();
    // Whether a finger is stirring now.
    bool stirring() const { return active; }
    bool done() const { return finishedMixing; }

private:
    void finish();
    void stopSwish();
    Parts parts;
    unsigned swishId = 0;  // the stirring sound playing now
    bool active = false;
    bool finishedMixing = false;
    uint64_t lastStirFrame = 0;  // the game frame of the last counted move in the bowl (0: none since it came in)
    static constexpr uint64_t kMaxStrokesAMove = 4;
};

// How long the stirring swish lasts: while stirring goes on it plays again once it is over, not on every move.
constexpr float kStirSoundSeconds = 1.2f;

}  // namespace tavolette::mixing
