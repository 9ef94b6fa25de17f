// The middle of a movement: the ease curves against reference values at interior points, and tweens sampled
// between their ends (an overshoot of the wrong size, a tween that starts from the wrong axis or goes the long
// way round only shows there).
#include <cmath>
#include <vector>

#include "test_core_fixture.h"

using namespace eng;

namespace {

class MotionTest : public coretest::CoreTest {};

// Reference values of the curves (back in-out with overshoot 1.70158 * 1.525, elastic in-out, in-out of a rate).
TEST_F(MotionTest, EaseCurvesMatchTheirReferenceValuesBetweenTheEnds) {
    struct Case {
        const char* curve;
        float t, expected;
    };
    const auto back = [](float t) { return act::backInOut(t); };
    const auto elastic3 = [](float t) { return act::elasticInOut(t, 0.3f); };
    const auto elastic45 = [](float t) { return act::elasticInOut(t, 0.45f); };
    const Case cases[] = {
        {"back", 0.1f, -0.037519f},     {"back", 0.25f, -0.099682f},    {"back", 0.4f, 0.089926f},
        {"back", 0.6f, 0.910074f},      {"back", 0.75f, 1.099682f},     {"back", 0.9f, 1.037519f},
        {"elastic0.3", 0.25f, -0.007813f}, {"elastic0.3", 0.3f, -0.015625f}, {"elastic0.3", 0.45f, -0.125f},
        {"elastic0.3", 0.55f, 1.125f},  {"elastic0.3", 0.7f, 1.015625f}, {"elastic0.3", 0.9f, 1.000977f},
        {"elastic0.45", 0.25f, 0.011969f}, {"elastic0.45", 0.4f, -0.117462f}, {"elastic0.45", 0.6f, 1.117462f},
        {"elastic0.45", 0.75f, 0.988031f},
        {"inOut2", 0.1f, 0.02f},        {"inOut2", 0.4f, 0.32f},        {"inOut2", 0.75f, 0.875f},
        {"inOut3", 0.25f, 0.0625f},     {"inOut3", 0.6f, 0.744f},       {"inOut3", 0.9f, 0.996f},
    };
    for (const Case& c : cases) {
        const std::string curve = c.curve;
        float got = 0;
        if (curve == "back") got = back(c.t);
        else if (curve == "elastic0.3") got = elastic3(c.t);
        else if (curve == "elastic0.45") got = elastic45(c.t);
        else {
            // The in-out ease is seen through a tween: a 1 s move by 1000 along x.
            auto n = box(0, 0, 10, 10);
            n->runAction(act::easeInOut(act::moveBy(1.0f, {1000, 0}), curve == "inOut2" ? 2.0f : 3.0f));
            frames(static_cast<int>(std::lround(c.t * 60)));
            got = n->getPositionX() / 1000;
            n->removeFromParent();
        }
        EXPECT_NEAR(got, c.expected, 2e-5) << curve << " at " << c.t;
    }
}

// Tweens run between frames get a whole frame interval in the next frame: frame k of a 1 s tween is at t = k/60.
TEST_F(MotionTest, TweensPassThroughTheirInteriorValues) {
    auto n = box(100, 200, 10, 10);
    n->setScale(0.5f, 1.5f);
    n->setRotation(350);
    n->setOpacity(40);
    n->runAction(act::moveTo(1.0f, {400, -100}));
    n->runAction(act::scaleTo(1.0f, 2.0f, 3.0f));
    n->runAction(act::rotateTo(1.0f, 30));  // the short way: up through 360
    n->runAction(act::fadeTo(1.0f, 240));
    frames(15);  // a quarter
    EXPECT_NEAR(n->getPositionX(), 175, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 125, 1e-3);
    EXPECT_NEAR(n->getScaleX(), 0.875f, 1e-5);
    EXPECT_NEAR(n->getScaleY(), 1.875f, 1e-5);
    EXPECT_NEAR(std::fmod(n->getRotation() + 360, 360), 0, 1e-3);
    EXPECT_NEAR(n->getOpacity(), 90, 1);
    frames(30);  // three quarters
    EXPECT_NEAR(n->getPositionX(), 325, 1e-3);
    EXPECT_NEAR(n->getScaleY(), 2.625f, 1e-5);
    EXPECT_NEAR(std::fmod(n->getRotation() + 360, 360), 20, 1e-3);

    // An eased move overshoots by the curve's own amount, and a move-by starts where the node stands then.
    auto m = box(0, 0, 10, 10);
    m->runAction(act::sequence({act::moveBy(0.5f, {50, 0}), act::easeBackInOut(act::moveBy(1.0f, {0, 1000}))}));
    frames(30 + 45);
    EXPECT_NEAR(m->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(m->getPositionY(), 1099.682f, 0.05f);

    // A uniform scale tween sets both axes from their own start.
    auto s = box(0, 0, 10, 10);
    s->setScale(1.0f, 0.2f);
    s->runAction(act::scaleTo(1.0f, 0.6f));
    frames(30);
    EXPECT_NEAR(s->getScaleX(), 0.8f, 1e-5);
    EXPECT_NEAR(s->getScaleY(), 0.4f, 1e-5);
}

// Parts run together, eased as one, are eased over the longest of them, whichever part comes last.
TEST_F(MotionTest, AnEasedSpawnIsEasedOverItsLongestPart) {
    for (bool longFirst : {true, false}) {
        auto n = box(0, 0, 10, 10);
        std::vector<ActionPtr> parts{act::moveBy(1.0f, {1000, 0}), act::delay(0.5f)};
        if (!longFirst) std::swap(parts[0], parts[1]);
        n->runAction(act::easeBackInOut(act::spawn(std::move(parts))));
        frames(15);  // a quarter of the second: the back ease pulls back first
        EXPECT_NEAR(n->getPositionX(), -99.682f, 0.05f) << longFirst;
        frames(15);  // half way
        EXPECT_NEAR(n->getPositionX(), 500, 0.05f) << longFirst;
        n->removeFromParent();
    }
}

}  // namespace
