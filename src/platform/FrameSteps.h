// Game time that keeps to the clock. A window or a browser shows frames at whatever rate its display has (30,
// 60, 90, 120 a second, or slower on a busy phone); the game still advances in exact frame steps of the frame
// interval. Each shown frame runs as many steps as the real time since the last one asks for: one a frame at
// 60 Hz, two at 30 Hz, one every other frame at 120 Hz. A small allowance keeps a 60 Hz display whose frames
// jitter by a millisecond at one step a frame instead of none and then two. A frame later than the cap (the
// machine stalled, the page was hidden) runs the cap and the rest of the time is let go: the game slows down
// rather than jumping ahead. A script still plays one command frame a step, so it stays exact in game time;
// headless runs, and a browser script asked to play faster than the clock, step without it.
#pragma once

#include <algorithm>
#include <cmath>

namespace eng {

class FrameSteps {
public:
    static constexpr int kDefaultCap = 6;  // a tenth of a second at 60 steps a second
    explicit FrameSteps(int cap = kDefaultCap) : cap_(std::max(1, cap)) {}

    // The steps of `interval` seconds for a frame shown `elapsed` seconds after the one before.
    int take(double elapsed, double interval) {
        if (!(interval > 0)) return 1;
        if (fresh_) {  // the first frame, or the first after a pause: one step at once
            fresh_ = false;
            owed_ = 0;
            return 1;
        }
        if (!(elapsed > 0)) elapsed = 0;  // a clock that went backwards, or NaN
        owed_ += elapsed / interval;
        if (owed_ > cap_ + 1) {
            owed_ = 0;
            return cap_;
        }
        int n = static_cast<int>(std::floor(owed_ + kAllowance));
        n = std::clamp(n, 0, cap_);
        owed_ -= n;
        // What is left is at most a step and a bit early or the allowance late; more than that is let go.
        owed_ = std::clamp(owed_, -kAllowance, 1.0);
        return n;
    }
    // After a pause (the loop stopped, the page hidden, a screenshot awaited): the time away is not made up, and
    // the next frame runs one step.
    void reset() {
        owed_ = 0;
        fresh_ = true;
    }
    int cap() const { return cap_; }

private:
    static constexpr double kAllowance = 0.25;  // of a step
    int cap_;
    bool fresh_ = true;
    double owed_ = 0;  // steps the clock has asked for and the game has not yet run
};

}  // namespace eng
