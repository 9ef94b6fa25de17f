// Carry and drop, once for every stage: a table of the things a child can pick up, where each one goes, how
// the drop is recognised and what happens then.
//
// Picking up (a finger lands on an object whose opacity is its ready value): the hint hand hides,
// "pick_up_tool.mp3" plays, the object goes busy (254) and is raised in z-order; where it was and its z-order
// are kept. While carried its centre follows the finger with no grab offset; a finger that lands on it takes
// it over from one that may be lost. The drop is decided during the drag, at the first move at which the
// finger (or the stage's probe under it, or the object's own box) meets the target: the object is let go
// where it is and the rule's `drop` runs. Lifting the finger before that sends it home in 0.5 s, then it is
// ready again and the hint comes back.
//
// A stage fills the table in init:
//
//     carry.add({.object = bowl.get(), .target = jug.get(), .drop = [this] { PourFruit(); }});
//     carry.add({.object = egg.get(), .target = bowlZone.get(), .drop = [this] { CrackEgg(); },
//                .test = DropTest::Box, .carryZ = 12});
//
// and the skeleton feeds it every touch before the stage's own handlers see it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Geometry.h"
#include "Input.h"
#include "Node.h"

namespace tavolette {

// How a carried object recognises its target.
enum class DropTest {
    Finger,  // the finger's point lies in the target's box
    Probe,   // the probe sprite, kept under the finger, overlaps the target's box
    Box,     // the carried object's own box overlaps the target's box
};

// What lifting the finger does to a carried object that has not met its target.
enum class Release {
    SendHome,  // back to where it was picked up in 0.5 s, then ready again
    Stay,      // it stays where it is, still carried, and follows the next finger that moves
};

struct CarryRule {
    eng::Node* object = nullptr;
    eng::Node* target = nullptr;         // may be changed later through CarryTable::rule
    std::function<void()> drop;          // the object met its target; it is no longer carried
    DropTest test = DropTest::Finger;
    int ready = 255;                     // the opacity at which it can be picked up
    int carryZ = 100;                    // its z-order while carried
    Release release = Release::SendHome;
    std::function<bool()> canPick;       // a further condition for picking it up; empty: none
    std::function<void()> picked;        // after the pick-up
    std::function<void()> home;          // back home; empty: opacity `ready` again and the hint back
    bool restoreZ = false;               // its own z-order again once home
    bool hint = true;                    // picking up hides the hint hand
    eng::Node* probe = nullptr;          // DropTest::Probe: the invisible sprite kept under the finger; it is
                                         // parked at plain (10000, 10000) when the carry ends
    // A thing carried off its holder (a slice off its plate): `part` follows the finger, is dropped by its own
    // box and goes home, while `object` keeps the ready marker and is raised. `grip` is the node whose box the
    // finger must land on. Null: `object` for both.
    eng::Node* part = nullptr;
    eng::Node* grip = nullptr;
    // `part` stands in for what the finger takes off `object` (one strip off a plate of strips, the plate's
    // own strip hidden by `picked`): it appears under the finger at the pick-up and goes back to `object`'s
    // place.
    bool standIn = false;
};

class CarryTable {
public:
    // `hideHint` and `showHint` are the stage's hint hand.
    CarryTable(std::function<void()> hideHint, std::function<void()> showHint);

    // Adds a rule; returns its index for rule().
    int add(CarryRule rule);
    CarryRule& rule(int index) { return rules_[index]; }
    int size() const { return static_cast<int>(rules_.size()); }

    // The touch handlers. Each returns whether the touch concerned a carried object.
    bool began(eng::Touch* touch);
    bool moved(eng::Touch* touch);
    bool ended(eng::Touch* touch);

    // The object being carried now, or null; and the rule it was picked up by (-1 when none).
    eng::Node* carried() const;
    int activeRule() const { return active_; }
    // The finger that carries it (-1 when none, or when a staying object waits for the next finger).
    int finger() const { return finger_; }
    // Where the carried thing (its part) was picked up, and its object's z-order then.
    eng::Vec2 homePosition() const { return home_; }
    int homeZOrder() const { return homeZ_; }
    // Ends the carry where the object is, without a trip home (a stage that finishes the step itself).
    void letGo();
    // Forgets every carry (the scene is leaving).
    void clear();

private:
    bool meetsTarget(const CarryRule& r, eng::Vec2 at) const;
    void pickUp(int index, eng::Touch* touch);
    void sendHome();

    std::vector<CarryRule> rules_;
    std::function<void()> hideHint_, showHint_;
    int active_ = -1;
    int finger_ = -1;
    eng::Vec2 home_;
    int homeZ_ = 0;
};

// The point `worldPoint` in the space of `node`'s parent (where its bounding box lies).
eng::Vec2 inParentSpace(const eng::Node* node, eng::Vec2 worldPoint);

// A grip for a carry (see CarryRule::grip): a child of `picture` covering the `drawn` size about the middle of
// its box, so that a finger takes the thing by what it draws. With `alsoOver`, a sibling picture of the same
// scale lying under it, the grip also covers that one's middle `drawn` part: a finger on the lower thing's
// uncovered edge then takes the upper one, which must come first.
eng::Node* drawnGrip(eng::Node* picture, eng::Size drawn, const eng::Node* alsoOver = nullptr);

}  // namespace tavolette
