// Game time keeps to the clock: the frame steps a shown frame runs at different display rates, with jitter, after
// a stall and after a pause.
#include <gtest/gtest.h>

#include <cmath>

#include "FrameSteps.h"

namespace {

constexpr double kStep = 1.0 / 60;

// Game seconds run over `seconds` of frames at `hz`, each frame's time off by up to `jitter` seconds.
double gameSeconds(double hz, double seconds, double jitter, int* worst = nullptr, int* zeroes = nullptr) {
    eng::FrameSteps clock;
    const int frames = int(std::lround(hz * seconds));
    int steps = 0;
    for (int i = 0; i < frames; ++i) {
        const double wobble = jitter * std::sin(double(i) * 2.3);  // early, late, early...
        const int n = clock.take(1.0 / hz + wobble, kStep);
        steps += n;
        if (worst && n > *worst) *worst = n;
        if (zeroes && i > 0 && n == 0) ++*zeroes;
    }
    return steps * kStep;
}

}  // namespace

TEST(FrameSteps, GameTimeKeepsToTheClockAtEveryDisplayRate) {
    struct Case {
        double hz, jitter;
        int worst;  // the most steps any frame runs
    };
    for (const Case c : {Case{60, 0, 1}, Case{60, 0.001, 1}, Case{30, 0.002, 2}, Case{90, 0.001, 1},
                         Case{120, 0.0005, 1}, Case{144, 0, 1}, Case{50, 0.001, 2}, Case{20, 0, 3}}) {
        SCOPED_TRACE(c.hz);
        int worst = 0;
        const double t = gameSeconds(c.hz, 10, c.jitter, &worst);
        EXPECT_NEAR(t, 10.0, 2 * kStep);
        EXPECT_EQ(worst, c.worst);
    }
    // A 60 Hz display with a millisecond of jitter runs one step every frame, never none and then two.
    int zeroes = 0, worst = 0;
    gameSeconds(60, 10, 0.001, &worst, &zeroes);
    EXPECT_EQ(zeroes, 0);
}

TEST(FrameSteps, TheFirstFrameRunsAStepAndAStallOrPauseIsNotMadeUp) {
    eng::FrameSteps clock;
    EXPECT_EQ(clock.take(0, kStep), 1);  // the first frame at once
    EXPECT_EQ(clock.take(kStep, kStep), 1);
    // Half a second stalled: the cap, and the rest let go.
    EXPECT_EQ(clock.take(0.5, kStep), eng::FrameSteps::kDefaultCap);
    EXPECT_EQ(clock.take(kStep, kStep), 1);
    // Just under the cap is run in full.
    EXPECT_EQ(clock.take(4 * kStep, kStep), 4);
    // After a pause the next frame runs one step, however long the pause was.
    clock.reset();
    EXPECT_EQ(clock.take(30.0, kStep), 1);
    EXPECT_EQ(clock.take(kStep, kStep), 1);
    // A clock that went backwards, or no interval at all.
    EXPECT_EQ(clock.take(-1.0, kStep), 0);
    EXPECT_EQ(clock.take(kStep, 0), 1);
}
