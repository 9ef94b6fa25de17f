// Timed actions on game time.
//
// Semantics the scenes rely on:
//  * an action is started when it is run on a node (start values, such as the start point of a move-by or the
//    shorter way of a rotate-to, are read when that step begins);
//  * an action run during a frame makes its first step in the same frame with no time elapsed, so instant steps
//    (call-back, show, hide, place, zero-length moves) at its head run in that frame; time then advances with
//    the frame loop, 1/60 s a frame; an action run between frames (a scene built before it runs, a test's set-up)
//    gets a whole frame interval in the next frame, so a 0.5 s move run then ends 30 frames later;
//  * a sequence hands the time left over by one step to the next step, so a call-back after a 0.5 s move runs in
//    the frame in which 0.5 s is reached, and instant steps in a row run in order in the same frame;
//  * a spawn lasts as long as its longest member; repeat-forever restarts its action with the leftover time;
//    a repeat-forever whose cycle takes no time runs one cycle per frame (it never hangs the loop);
//  * several actions on one node run side by side, in the order they were run.
// Each action object is run on one node once; build a new one for every run.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Geometry.h"

namespace eng {

class Node;

class Action {
public:
    virtual ~Action() = default;
    // Binds the action to its node and reads start values. Called again by sequences and repeats on restart.
    virtual void start(Node* target);
    // Advances by dt seconds; returns the part of dt the action did not need (0 while it is still running).
    virtual double step(double dt) = 0;
    virtual bool isDone() const { return done_; }
    virtual double duration() const { return 0; }
    Node* getTarget() const { return target_; }

protected:
    // True when the node's actions were stopped (or the node left the scene) during this step: composite
    // actions stop handing out time at once.
    bool halted() const;
    Node* target_ = nullptr;
    bool done_ = false;
};

// An action with a duration that maps elapsed time to progress 0..1 through update(t).
class IntervalAction : public Action {
public:
    explicit IntervalAction(double duration) : duration_(duration < 0 ? 0 : duration) {}
    void start(Node* target) override;
    double step(double dt) override;
    double duration() const override { return duration_; }
    // Applies progress t in 0..1 (t is exactly 1 at the end).
    virtual void update(float t) = 0;

protected:
    double duration_;
    double elapsed_ = 0;
};

using ActionPtr = std::shared_ptr<Action>;
using IntervalPtr = std::shared_ptr<IntervalAction>;

namespace act {

IntervalPtr moveTo(float duration, Vec2 to);
IntervalPtr moveBy(float duration, Vec2 by);
IntervalPtr scaleTo(float duration, float s);
IntervalPtr scaleTo(float duration, float sx, float sy);
IntervalPtr rotateTo(float duration, float degrees);  // the shorter way round
IntervalPtr rotateBy(float duration, float degrees);
IntervalPtr fadeIn(float duration);   // opacity to 255
IntervalPtr fadeOut(float duration);  // opacity to 0
IntervalPtr fadeTo(float duration, int opacity);
IntervalPtr delay(float duration);
ActionPtr show();
ActionPtr hide();
ActionPtr place(Vec2 at);  // a jump
ActionPtr callBack(std::function<void()> fn);
ActionPtr removeSelf();  // removes the target from its parent
IntervalPtr sequence(std::vector<ActionPtr> steps);
IntervalPtr spawn(std::vector<ActionPtr> members);
ActionPtr repeatForever(ActionPtr action);
// Frame animation: shows each image for delayPerFrame seconds; restoreOriginal puts back the image the sprite
// had when the animation started once it has run through.
IntervalPtr frameAnimation(std::vector<std::string> frames, float delayPerFrame, bool restoreOriginal = false);
// Eases.
IntervalPtr easeBackInOut(IntervalPtr inner);
IntervalPtr easeElasticInOut(IntervalPtr inner, float period = 0.3f);
IntervalPtr easeInOut(IntervalPtr inner, float rate = 2.0f);

// Ease curves, exposed for tests.
float backInOut(float t);
float elasticInOut(float t, float period);

}  // namespace act
}  // namespace eng
