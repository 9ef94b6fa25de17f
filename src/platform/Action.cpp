/*
 * Implements the actions that animate nodes over time. start() binds an action to a node and
 * resets it, and step() feeds it the frame's time and returns the part it did not need, which lets
 * composites pass leftovers on so that chains of short actions keep exact time. Interval actions
 * turn elapsed time into a fraction and hand it to update(), the one place where they change the
 * node; Ease bends that fraction on its way to an inner action. Composites ask halted() after
 * running a child, since a callback or a removal may have stopped the node's actions. The act
 * functions at the end are the factories for these private classes.
 */
#include "Action.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "Node.h"

namespace eng {

namespace {
// Steps that end within this much of their duration count as ended, so that 30 frames of 1/60 s make 0.5 s.
constexpr double kEps = 1e-6;
}  // namespace

// Clears the done mark as well, so the same object can run again; RepeatForever depends on that.
// Overrides must call their base version first.
void Action::start(Node* target) {
    target_ = target;
    done_ = false;
}

// An action without a target counts as not halted.
bool Action::halted() const { return target_ && target_->actionHalted(); }

void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
}

// Returns the time left over after the end: with a duration of 0.5 and 0.45 already elapsed, a dt
// of 0.1 returns 0.05. A finished action returns all of dt.
double IntervalAction::step(double dt) {
    if (done_) return dt;
    elapsed_ += dt;
    // A duration of zero always ends here on the first step, so the division below never sees it.
    if (elapsed_ >= duration_ - kEps) {
        done_ = true;
        update(1.0f);
        // An action that ends within kEps before its duration would give a slightly negative rest,
        // hence the max.
        return std::max(0.0, elapsed_ - duration_);
    }
    update(float(elapsed_ / duration_));
    return 0;
}

namespace {

// ---- instant actions ----

class Instant : public Action {
public:
    double step(double dt) override {
        if (!done_) {
            // Marked before run(), so a callback that leads back into this action cannot fire it
            // twice. The whole dt is handed back because nothing here takes time.
            done_ = true;
            run();
        }
        return dt;
    }
    virtual void run() = 0;
};

class Show : public Instant {
public:
    void run() override { target_->setVisible(true); }
};

class Hide : public Instant {
public:
    void run() override { target_->setVisible(false); }
};

class Place : public Instant {
public:
    explicit Place(Vec2 p) : at_(p) {}
    void run() override { target_->setPosition(at_); }

private:
    Vec2 at_;
};

class CallBack : public Instant {
public:
    explicit CallBack(std::function<void()> fn) : fn_(std::move(fn)) {}
    void run() override {
        // An empty function is allowed and simply does nothing.
        if (fn_) fn_();
    }

private:
    std::function<void()> fn_;
};

class RemoveSelf : public Instant {
public:
    void run() override { target_->removeFromParent(); }
};

// ---- interval actions ----

class MoveTo : public IntervalAction {
public:
    MoveTo(double d, Vec2 to) : IntervalAction(d), to_(to) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        // The starting point is read when the action starts, not when it is built, so a move
        // inside a sequence sets out from wherever the step before it left the node.
        from_ = t->getPosition();
    }
    void update(float t) override {
        // The exact target is written at the end, free of rounding error. Eased fractions below 0
        // or above 1 go through the formula and carry the node beyond either end.
        target_->setPosition(t == 1.0f ? to_ : from_ + (to_ - from_) * t);
    }

private:
    Vec2 to_, from_;
};

class MoveBy : public IntervalAction {
public:
    MoveBy(double d, Vec2 by) : IntervalAction(d), by_(by) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->getPosition();
    }
    // Sets the position from the remembered start instead of adding to the current one, so
    // whatever else moves the node meanwhile is overwritten.
    void update(float t) override { target_->setPosition(from_ + by_ * t); }

private:
    Vec2 by_, from_;
};

class ScaleTo : public IntervalAction {
public:
    ScaleTo(double d, float sx, float sy) : IntervalAction(d), toX_(sx), toY_(sy) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        fromX_ = t->getScaleX();
        fromY_ = t->getScaleY();
    }
    void update(float t) override {
        if (t == 1.0f)
            target_->setScale(toX_, toY_);
        else
            target_->setScale(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t);
    }

private:
    float toX_, toY_, fromX_ = 1, fromY_ = 1;
};

class RotateTo : public IntervalAction {
public:
    RotateTo(double d, float to) : IntervalAction(d), to_(to) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->getRotation();
        // The shorter way round: the difference brought into [-180, 180].
        diff_ = std::fmod(to_ - from_, 360.0f);
        // From 350 to 10 degrees the raw difference is -340, which becomes +20: the node turns
        // forward through 360 instead of almost all the way back.
        if (diff_ > 180) diff_ -= 360;
        if (diff_ < -180) diff_ += 360;
    }
    void update(float t) override { target_->setRotation(t == 1.0f ? to_ : from_ + diff_ * t); }

private:
    float to_, from_ = 0, diff_ = 0;
};

class RotateBy : public IntervalAction {
public:
    RotateBy(double d, float by) : IntervalAction(d), by_(by) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->getRotation();
    }
    // The angle is not reduced to the shorter way, so 360 makes a full turn.
    void update(float t) override { target_->setRotation(from_ + by_ * t); }

private:
    float by_, from_ = 0;
};

class FadeTo : public IntervalAction {
public:
    FadeTo(double d, int to) : IntervalAction(d), to_(std::clamp(to, 0, 255)) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->getOpacity();
    }
    void update(float t) override {
        // Rounded to the nearest whole opacity; a plain cast would cut the fraction off.
        target_->setOpacity(t == 1.0f ? to_ : int(std::lround(from_ + (to_ - from_) * double(t))));
    }

private:
    int to_, from_ = 255;
};

class Delay : public IntervalAction {
public:
    using IntervalAction::IntervalAction;
    void update(float) override {}
};

class FrameAnimation : public IntervalAction {
public:
    // The base is initialised before the members, so frames.size() is read before the list is
    // moved away. Four frames of 0.1 s make 0.4 s.
    FrameAnimation(std::vector<std::string> frames, double delay, bool restore)
        : IntervalAction(delay * double(frames.size())), frames_(std::move(frames)), restore_(restore) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        // On a node that is not a sprite the action shows nothing but still takes its full time.
        sprite_ = dynamic_cast<Sprite*>(t);
        original_ = sprite_ ? sprite_->getTextureName() : std::string();
        shown_ = -1;
    }
    void update(float t) override {
        if (!sprite_ || frames_.empty()) return;
        // The end either brings back the picture found at the start or leaves the last frame, set
        // only if it is not already showing.
        if (t >= 1.0f) {
            if (restore_)
                sprite_->setTexture(original_);
            else if (shown_ != int(frames_.size()) - 1)
                sprite_->setTexture(frames_.back());
            shown_ = int(frames_.size());
            return;
        }
        int n = int(frames_.size());
        // With four frames, t = 0.6 gives floor(2.4) = 2, the third picture. The clamp covers
        // eased fractions below zero, and shown_ avoids setting the same texture every frame.
        int i = std::clamp(int(std::floor(double(t) * n)), 0, n - 1);
        if (i != shown_) {
            shown_ = i;
            sprite_->setTexture(frames_[size_t(i)]);
        }
    }

private:
    std::vector<std::string> frames_;
    bool restore_;
    Sprite* sprite_ = nullptr;
    std::string original_;
    int shown_ = -1;
};

// ---- composites ----

class Sequence : public IntervalAction {
public:
    // The total is taken before the list is moved. Null steps count as no time and are then
    // dropped, so callers may pass them.
    explicit Sequence(std::vector<ActionPtr> steps) : IntervalAction(total(steps)), steps_(std::move(steps)) {
        std::erase(steps_, nullptr);
    }
    void start(Node* t) override {
        IntervalAction::start(t);
        index_ = 0;
        // Only the first step starts now. The others start when their turn comes and so read the
        // node's state at that moment.
        if (!steps_.empty()) steps_[0]->start(t);
    }
    double step(double dt) override {
        if (done_) return dt;
        elapsed_ += dt;
        return advance(dt);
    }
    // Eased: catch up with the eased time (a sequence does not run backwards).
    void update(float t) override {
        // With a duration of 2 s and 0.8 s elapsed, t = 0.5 aims at 1.0 s and advances by 0.2. A
        // smaller goal is ignored. At t = 1 the sequence advances even by zero time, so that
        // instant steps at its end still run.
        double goal = double(t) * duration_;
        if (t >= 1.0f) goal = std::max(goal, duration_);
        if (goal > elapsed_ || (t >= 1.0f && !done_)) {
            double dt = std::max(0.0, goal - elapsed_);
            elapsed_ = std::max(elapsed_, goal);
            advance(dt);
        }
    }

private:
    static double total(const std::vector<ActionPtr>& steps) {
        double d = 0;
        for (auto& s : steps)
            if (s) d += s->duration();
        return d;
    }
    // Runs the steps with dt, handing each one's leftover time to the next.
    double advance(double dt) {
        while (index_ < steps_.size()) {
            Action* s = steps_[index_].get();
            double left = s->step(dt);
            // Checked before anything else, because the step may have removed the node; no further
            // step may then start on it.
            if (halted()) return 0;
            if (!s->isDone()) return 0;
            ++index_;
            dt = left;
            if (index_ < steps_.size()) steps_[index_]->start(target_);
        }
        done_ = true;
        return dt;
    }
    std::vector<ActionPtr> steps_;
    size_t index_ = 0;
};

class Spawn : public IntervalAction {
public:
    explicit Spawn(std::vector<ActionPtr> members) : IntervalAction(longest(members)), members_(std::move(members)) {
        std::erase(members_, nullptr);
    }
    void start(Node* t) override {
        IntervalAction::start(t);
        for (auto& m : members_) m->start(t);
    }
    double step(double dt) override {
        if (done_) return dt;
        elapsed_ += dt;
        // The rest is the smallest one among the members that end in this step, that is, of the
        // one that ends last. Members that ended earlier are skipped and do not count.
        double left = dt;
        bool all = true;
        for (auto& m : members_) {
            if (m->isDone()) continue;
            double l = m->step(dt);
            if (halted()) return 0;
            if (m->isDone())
                left = std::min(left, l);
            else
                all = false;
        }
        if (!all) return 0;
        done_ = true;
        return left;
    }
    void update(float t) override {
        for (auto& m : members_) {
            if (auto* iv = dynamic_cast<IntervalAction*>(m.get())) {
                double d = iv->duration();
                // Each member gets its own fraction: in a spawn of 2 s, t = 0.1 is 0.2 s, which is
                // 0.4 of a member lasting 0.5 s. It is capped at 1 for members that are already
                // through.
                float local = d <= 0 ? 1.0f : float(std::min(1.0, double(t) * duration_ / d));
                // A negative fraction is passed on as it is, so an easing that first pulls back
                // shows in the members too.
                if (t < 0) local = t;
                iv->update(local);
            } else if (!m->isDone() && t > 0) {
                // Instant members have no fraction; they run once, as soon as t is above zero.
                m->step(0);
            }
            if (halted()) return;
        }
        if (t >= 1.0f) done_ = true;
    }

private:
    static double longest(const std::vector<ActionPtr>& members) {
        double d = 0;
        for (auto& m : members)
            if (m) d = std::max(d, m->duration());
        return d;
    }
    std::vector<ActionPtr> members_;
};

// Never reports an end, so a sequence does not get past it and a spawn holding it does not finish.
class RepeatForever : public Action {
public:
    explicit RepeatForever(ActionPtr inner) : inner_(std::move(inner)) {}
    void start(Node* t) override {
        Action::start(t);
        if (inner_) inner_->start(t);
    }
    double step(double dt) override {
        if (!inner_) return 0;
        // Many short cycles may fit into one frame; a cycle that takes no time runs once per frame.
        for (int guard = 0; guard < 10000; ++guard) {
            // With a cycle of 0.1 s and a dt of 0.25, two cycles end and the third gets the
            // remaining 0.05. A cycle that returns all of its dt took no time; stopping there
            // keeps the loop from spinning on it.
            double left = inner_->step(dt);
            if (halted() || !inner_->isDone()) return 0;
            bool instant = left >= dt;
            inner_->start(target_);
            if (instant || halted()) return 0;
            dt = left;
        }
        return 0;
    }
    bool isDone() const override { return false; }
    double duration() const override { return std::numeric_limits<double>::infinity(); }

private:
    ActionPtr inner_;
};

class Ease : public IntervalAction {
public:
    // The inner duration is read before the pointer is moved. A null inner action gives a duration
    // of zero and does nothing.
    Ease(IntervalPtr inner, std::function<float(float)> curve)
        : IntervalAction(inner ? inner->duration() : 0), inner_(std::move(inner)), curve_(std::move(curve)) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        if (inner_) inner_->start(t);
    }
    void update(float t) override {
        // The inner action is driven through update() alone; the time is counted here. The curve
        // is bypassed at the end, so the inner action lands exactly on its target.
        if (inner_) inner_->update(t >= 1.0f ? 1.0f : curve_(t));
    }

private:
    IntervalPtr inner_;
    std::function<float(float)> curve_;
};

}  // namespace

namespace act {

IntervalPtr moveTo(float duration, Vec2 to) { return std::make_shared<MoveTo>(duration, to); }
IntervalPtr moveBy(float duration, Vec2 by) { return std::make_shared<MoveBy>(duration, by); }
IntervalPtr scaleTo(float duration, float s) { return std::make_shared<ScaleTo>(duration, s, s); }
IntervalPtr scaleTo(float duration, float sx, float sy) { return std::make_shared<ScaleTo>(duration, sx, sy); }
IntervalPtr rotateTo(float duration, float degrees) { return std::make_shared<RotateTo>(duration, degrees); }
IntervalPtr rotateBy(float duration, float degrees) { return std::make_shared<RotateBy>(duration, degrees); }
// Fades from the node's current opacity, not from zero; a node that should appear must be
// transparent beforehand.
IntervalPtr fadeIn(float duration) { return std::make_shared<FadeTo>(duration, 255); }
IntervalPtr fadeOut(float duration) { return std::make_shared<FadeTo>(duration, 0); }
IntervalPtr fadeTo(float duration, int opacity) { return std::make_shared<FadeTo>(duration, opacity); }
IntervalPtr delay(float duration) { return std::make_shared<Delay>(duration); }
ActionPtr show() { return std::make_shared<Show>(); }
ActionPtr hide() { return std::make_shared<Hide>(); }
ActionPtr place(Vec2 at) { return std::make_shared<Place>(at); }
ActionPtr callBack(std::function<void()> fn) { return std::make_shared<CallBack>(std::move(fn)); }
ActionPtr removeSelf() { return std::make_shared<RemoveSelf>(); }
IntervalPtr sequence(std::vector<ActionPtr> steps) { return std::make_shared<Sequence>(std::move(steps)); }
IntervalPtr spawn(std::vector<ActionPtr> members) { return std::make_shared<Spawn>(std::move(members)); }
ActionPtr repeatForever(ActionPtr action) { return std::make_shared<RepeatForever>(std::move(action)); }

IntervalPtr frameAnimation(std::vector<std::string> frames, float delayPerFrame, bool restoreOriginal) {
    return std::make_shared<FrameAnimation>(std::move(frames), delayPerFrame, restoreOriginal);
}

IntervalPtr easeBackInOut(IntervalPtr inner) { return std::make_shared<Ease>(std::move(inner), backInOut); }
IntervalPtr easeElasticInOut(IntervalPtr inner, float period) {
    return std::make_shared<Ease>(std::move(inner), [period](float t) { return elasticInOut(t, period); });
}
IntervalPtr easeInOut(IntervalPtr inner, float rate) {
    return std::make_shared<Ease>(std::move(inner), [rate](float t) {
        // Each half is a power curve, the second mirroring the first. With rate 2, t = 0.25 gives
        // 0.125 and t = 0.75 gives 0.875.
        t *= 2;
        if (t < 1) return 0.5f * std::pow(t, rate);
        return 1.0f - 0.5f * std::pow(2.0f - t, rate);
    });
}

float backInOut(float t) {
    // s sets how far the curve leaves the range 0 to 1: t = 0.1 gives about -0.04 and t = 0.9
    // about 1.04. The halves meet at 0.5.
    const float s = 1.70158f * 1.525f;
    t *= 2;
    if (t < 1) return (t * t * ((s + 1) * t - s)) / 2;
    t -= 2;
    return (t * t * ((s + 1) * t + s)) / 2 + 1;
}

float elasticInOut(float t, float period) {
    // The formula only comes close to 0 and 1 at the ends, so both are returned exactly.
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    if (period <= 0) period = 0.3f * 1.5f;
    const float pi2 = 2 * std::numbers::pi_v<float>;
    // A quarter period of shift puts the sine at -1 in the middle, where both halves give 0.5.
    // With period 0.3 the curve peaks near 1.18 shortly afterwards, then dies away towards 1.
    float s = period / 4;
    t = t * 2 - 1;
    if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * pi2 / period);
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * pi2 / period) * 0.5f + 1;
}

}  // namespace act
}  // namespace eng
