// The stove and the pan of the frying stages (pancakes, omelette, egg toast, bacon and ham) and the tools they
// share: the stove with its wire, switch, flame and glow; the pan that slides in and its invisible drop zone;
// the oil bottle with its stream and the oil that spreads in the pan; the bubbles of hot oil; spatulas and the
// serving plate. Each stage keeps its own values (StoveValues, one designated-initialiser block) and its own
// step machine; what is the same everywhere is here once.
//
// How to use it, in a frying stage's init:
//
//     if (!initStage()) return false;
//     stove.build(this, scaleX, scaleY, {.panZoneScale = 4, .knobReadyDelay = 0.2f});  // wire ... panFront
//     stove.addOil(12);                        // oilBottle, oilStream, panOil (where the layout has them)
//     ... the stage's own sprites, stove.addBubbles(), stove.addSpatula("flipSpatula") ...
//     carry.add({.object = stove.oilBottle.get(), .target = stove.panZone.get(), .drop = [this] { PourOil(); }});
//     addNextButton();
//     addHands();
//     stove.startPanEntrance(tapHand.get());   // the pan slides in; the switch is ready when it has landed
//
// and in onTouchBegan, first and near the end of the test order:
//
//     if (stove.knobAt(at, 255)) { stove.switchOn(tapHand.get()); hintState = 1; OilCome(); }
//     ...
//     if (stove.knobAt(at, 253)) { stove.switchOff(tapHand.get()); delayThen(this, 0.3f, [this] { LevelComplete(); }); }
//
// The switch's opacity says what a tap does: 254 nothing (the pan has not arrived, the stove is on and cooking),
// 255 switch on, 253 switch off (allowSwitchOff, at the end of the cooking). Nodes get their automation names
// ("stoveKnob", "panZone", "oilBottle", ...).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Node.h"
#include "ParticleEffect.h"

namespace tavolette {

struct StoveValues {
    float panZoneScale = 5;        // "CloseNormal.png" times (scaleX, scaleY): 5 for pancakes and bacon, 4 else
    float knobReadyDelay = 0;      // after the pan has landed, before the switch can be turned on
    float panArrivalSound = 2.3f;  // "pick_up_item.mp3" this long after the start of the entrance
    float tapHandAtKnob = 2.7f;    // when the tap hand comes to point at the switch
};

// How a tool comes in (toolCome): a wait, a slide to its place, a settle, then it is ready (opacity 255).
struct ToolArrival {
    eng::Vec2 to;                  // design
    float wait = 0.3f;
    float move = 2.0f;
    bool ease = true;              // ease back-in-out, else linear
    float settle = 0.2f;
    float sound = 2.0f;            // "pick_up_item.mp3" this long after the start; negative: none
    std::function<void()> ready;   // after the opacity has become 255
};

class StoveKit {
public:
    // Adds, in this order: stoveWire (z 0), stove (10) with its child stoveKnob (off, 254), stoveFlame (10,
    // hidden), stoveGlow (10, hidden), stoveTop (10), panZone (-10, behind the background), panBack (10) and
    // panFront (20) parked off screen at the left.
    void build(eng::Node* scene, float scaleX, float scaleY, StoveValues values = {});
    // The oil: oilBottle (z 20, 254) off screen at the right with its pouring stream, and panOil (scale 0).
    void addOil(int panOilZ);
    // The bubbles of hot oil over the pan (z 100, hidden).
    void addBubbles();
    // A spatula ("Omlet2_spoon.png", z 20, 254) off screen at the right.
    eng::SpritePtr addSpatula(const std::string& name, float rotation = 0);
    // The serving plate ("Omlet3_plate.png", z 10, 0.45 x) off screen at the right.
    eng::SpritePtr addServingPlate();

    // The pan slides in (0.6 s, then 2 s to design (290, 447)); once it has landed (and knobReadyDelay later)
    // the switch can be turned on. The tap hand comes over the switch at tapHandAtKnob, unless the child has
    // been quicker and the stove is already on.
    void startPanEntrance(eng::Node* tapHand);

    // Whether the touch (scene space) is on the switch and the switch has exactly this opacity.
    bool knobAt(eng::Vec2 touch, int opacity) const;
    // "pick_up_tool.mp3", the switch on (254), the glow and the flame on, the tap hand parked.
    void switchOn(eng::Node* tapHand);
    // The end of the cooking: the tap hand over the switch, which may now be turned off (253).
    void allowSwitchOff(eng::Node* tapHand);
    // "pick_up_tool.mp3", the switch off (254), the glow, the flame and the bubbles off, the tap hand parked.
    void switchOff(eng::Node* tapHand);
    bool isOn() const { return on; }

    // The oil bottle comes in to design (581, 698); when it has settled it is ready and "Add oil to pan.mp3"
    // plays, then `ready`. "pick_up_item.mp3" after `sound` s.
    void oilCome(float sound, std::function<void()> ready);
    // The oil is poured: the bottle tips over the pan at `bottleAt` (screen point) for 5 s with "snd_Oil.mp3"
    // (looped and stopped after the 5 s when `loopSound`), then leaves to the right and `bottleGone` runs; the
    // stream runs and the oil spreads over 3 s, after which `spread` runs.
    void pourOil(eng::Vec2 bottleAt, bool loopSound, std::function<void()> bottleGone, std::function<void()> spread);

    // A tool slides in and becomes ready.
    void toolCome(eng::Node* tool, const ToolArrival& arrival);
    // The serving plate to design (581, 659) in 1 s; "pick_up_item.mp3" after 0.7 s.
    void plateCome();

    // Told when the switch becomes ready to tap: 255 (turn on) or 253 (turn off).
    std::function<void(int opacity)> onKnobReady;

    eng::Vec2 design(float x, float y) const { return {x * sx, y * sy}; }

    eng::SpritePtr stoveWire, stove, stoveKnob, stoveGlow, stoveTop, panZone, panBack, panFront;
    std::shared_ptr<eng::ParticleEffect> stoveFlame, bubbles;
    eng::SpritePtr oilBottle, oilStream, panOil, servingPlate;

private:
    eng::Node* scene = nullptr;
    float sx = 1, sy = 1;
    StoveValues values;
    bool on = false;
};

}  // namespace tavolette
