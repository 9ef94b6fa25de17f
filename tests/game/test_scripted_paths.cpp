// The scripted motions followed frame by frame: an egg knocking on the rim, the shells opening, a pancake,
// an omelette or a strip of bacon turning over and falling back, a spatula or tongs doing the flip, a packet
// shaken over the bowl, a carton, bottle, bowl or jug tipped to pour, its stream and what it fills. Each stage
// is played the calm way while every watched node is recorded; each motion is then sampled in the middle of
// every leg and compared with where its way points put it then. A wrong way point, a wrong turn or a wrong leg
// length shows in the middle of a leg even when the motion still ends in the right place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CalmPlay.h"
#include "Harness.h"

using namespace tavolette::test;

namespace {

constexpr double kFrame = 1.0 / 60;

// Back ease in and out, overshoot 1.70158 x 1.525, written out here as a reference.
double backInOut(double t) {
    const double s = 1.70158 * 1.525;
    t *= 2;
    if (t < 1) return t * t * ((s + 1) * t - s) / 2;
    t -= 2;
    return t * t * ((s + 1) * t + s) / 2 + 1;
}

// What is followed of a node: its place in its parent, its turn and its two scales.
struct State {
    double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

// One leg of a motion: `seconds` long (0: a jump), to a place or by an offset, to a turn or by an angle, to a
// scale; what a leg does not name stays as it is (a wait). `eased`: ease back-in-out. `checked`: sampled in
// its middle (a leg from a place only the finger knows is not).
struct Leg {
    double seconds = 0;
    std::optional<eng::Vec2> to, by;
    std::optional<double> turnTo, turnBy;
    std::optional<eng::Vec2> scale;
    bool eased = false;
    bool checked = true;
};

Leg to(double s, float x, float y, bool eased = false) { return {.seconds = s, .to = eng::Vec2{x, y}, .eased = eased}; }
Leg jump(float x, float y) { return {.to = eng::Vec2{x, y}}; }
Leg by(double s, float x, float y) { return {.seconds = s, .by = eng::Vec2{x, y}}; }
Leg turnTo(double s, double r) { return {.seconds = s, .turnTo = r}; }
Leg turnBy(double s, double r) { return {.seconds = s, .turnBy = r}; }
Leg wait(double s) { return {.seconds = s}; }
Leg scaleTo(double s, float x, float y) { return {.seconds = s, .scale = eng::Vec2{x, y}}; }
Leg unchecked(Leg leg) {
    leg.checked = false;
    return leg;
}

// When a motion starts: the first frame (the nth time) at which the trigger node turns away from its rest
// angle, or comes on the screen from where it was parked.
enum class Trigger { Turns, Appears };

struct Motion {
    const char* scene;
    const char* node;
    Trigger trigger;
    int occurrence;  // the nth start of the trigger
    std::vector<Leg> legs;
    const char* triggerNode = nullptr;  // another node whose start starts this motion; null: the node itself
    double lead = 0;                    // the motion began this long before its trigger (a wait of its own)
    double restAngle = 0;               // Trigger::Turns: the angle it rests at
};

// The stages' scripted motions with their way points and leg lengths (design units; the tests play at the
// design size, so scale factors are 1).
const std::vector<Motion>& motions() {
    static const std::vector<Motion> table = {
        // The egg knocks three times on the bowl's left rim, cracks, knocks once more and is lifted over the
        // middle; the second egg does the same with the cracked picture.
        {"Pancake_S1", "crackingEgg", Trigger::Appears, 1,
         {unchecked(to(0.3, 202, 446)), to(0.3, 200, 494), to(0.3, 202, 446), to(0.3, 200, 494), to(0.5, 384, 590)}},
        {"Pancake_S1", "crackingEgg", Trigger::Appears, 2,
         {unchecked(to(0.3, 202, 446)), to(0.3, 200, 494), to(0.3, 202, 446), to(0.3, 200, 494), to(0.5, 384, 590)}},
        {"Omlet_S1", "crackingEgg", Trigger::Appears, 3,
         {unchecked(to(0.3, 202, 446)), to(0.3, 200, 494), to(0.3, 202, 446), to(0.3, 200, 494), to(0.5, 384, 590)}},
        // The shells turn open where they hang while the egg falls out of them.
        {"Pancake_S1", "shellLeft", Trigger::Appears, 2, {jump(390, 662), turnTo(0, -25), turnBy(1.0, 35)}},
        {"Pancake_S1", "shellRight", Trigger::Appears, 2, {jump(384, 662), turnTo(0, 25), turnBy(1.0, -35)}},
        {"Pancake_S1", "eggDrop", Trigger::Appears, 1, {jump(369, 517), to(1.0, 375, 369)}},
        // Into the pan: knocks on the pan's rim, then down to the bread.
        {"EggToast_S2", "crackingEgg", Trigger::Appears, 1,
         {unchecked(to(0.3, 306, 407)), to(0.3, 306, 427), to(0.3, 306, 407), to(0.3, 387, 649)}},
        {"EggToast_S2", "eggDrop", Trigger::Appears, 1, {jump(380, 517), to(1.0, 380, 488)}},
        // Shaken over the bowl: four half-second shakes of (10, 10) from the pour's start.
        {"Pancake_S1", "flourPouring", Trigger::Appears, 1,
         {jump(430, 600), by(0.5, 10, 10), by(0.5, -10, -10), by(0.5, 10, 10), by(0.5, -10, -10)}},
        {"Omlet_S1", "pepperPouring", Trigger::Appears, 1,
         {jump(430, 600), by(0.5, 10, 10), by(0.5, -10, -10), by(0.5, 10, 10), by(0.5, -10, -10)}},
        // Tipped to pour, held, set upright and sent away.
        {"Pancake_S1", "milkPacket", Trigger::Turns, 1,
         {jump(461, 648), turnTo(0.3, -135), wait(5.0), turnTo(0.3, 0), to(2.0, 2461, 648, true)}},
        {"Pancake_S2", "oilBottle", Trigger::Turns, 1,
         {jump(461, 678), turnTo(0.3, -135), wait(5.0), turnTo(0.3, 0), to(2.0, 2461, 678, true)}},
        {"Omlet_S2", "eggBowl", Trigger::Turns, 1,
         {jump(465, 618), turnTo(0.3, -45), wait(5.0), turnTo(0.3, 0), to(2.0, 2465, 618, true)}},
        {"Juice_S2", "bowl", Trigger::Turns, 1, {jump(635, 613), turnTo(0.2, -30), wait(0.7)}},
        // The water jug, back from pouring beside the jug, goes away to the right.
        {"Juice_S2", "waterJug", Trigger::Appears, 2, {jump(637, 581), to(1.0, 1637, 581)}},
        {"Juice_S3", "jug", Trigger::Turns, 1,
         {jump(319, 617), turnTo(0.3, -70), wait(2.1), turnTo(0.3, 0), to(1.0, 1319, 617)}},
        // What pours: the stream grows from the spout and shrinks again, what it fills rises under it.
        {"Pancake_S1", "milkStream", Trigger::Turns, 1, {wait(0.31), scaleTo(1.0, 1, 1), wait(3.0), scaleTo(1.0, 0, 0)},
         "milkPacket"},
        {"Pancake_S1", "bowlMilk", Trigger::Turns, 1, {wait(1.31), scaleTo(3.0, 1, 1)}, "milkPacket"},
        {"Pancake_S2", "oilStream", Trigger::Turns, 1, {wait(0.31), scaleTo(1.0, 1, 1), wait(3.0), scaleTo(1.0, 0, 0)},
         "oilBottle"},
        {"Pancake_S2", "panOil", Trigger::Turns, 1, {wait(1.31), scaleTo(3.0, 1, 1)}, "oilBottle"},
        {"Omlet_S2", "pourStream", Trigger::Turns, 1, {wait(0.31), scaleTo(1.0, 1, 1), wait(3.0), scaleTo(1.0, 0, 0)},
         "eggBowl"},
        {"Omlet_S2", "bowlEggMix", Trigger::Turns, 1, {wait(1.0), scaleTo(3.0, 0.85f, 0.85f)}, "eggBowl"},
        {"Omlet_S2", "panOmelette", Trigger::Turns, 1, {wait(1.31), scaleTo(3.0, 1, 1)}, "eggBowl"},
        {"Juice_S3", "glassJuice", Trigger::Turns, 1, {wait(0.3), scaleTo(2.0, 1, 1)}, "jug"},
        // The flips: the food goes up turning, narrows as it turns over, turns back and widens again, falls
        // back into the pan and shakes.
        {"Pancake_S2", "panPancake", Trigger::Turns, 1,
         {{.seconds = 0.25, .by = eng::Vec2{0, 150}, .turnBy = 45}, scaleTo(0.25, 0.2f, 1), turnBy(0.25, -45),
          scaleTo(0.25, 1, 1), by(0.5, -10, -160), by(0.25, -5, -5), by(0.75, 15, 15)}},
        {"Omlet_S2", "panOmelette", Trigger::Turns, 1,
         {{.seconds = 0.25, .by = eng::Vec2{0, 100}, .turnBy = 45}, scaleTo(0.25, 0.2f, 1), turnBy(0.2, -45),
          scaleTo(0.3, 1, 1), by(0.5, -10, -110), by(0.25, -5, -5), by(0.75, 15, 15)}},
        // The strip turns over in the tongs, which lift it and lay it back.
        {"BaconHam_S1", "flipTongsBacon", Trigger::Turns, 2,
         {turnBy(0.3, 45), scaleTo(0.3, 0.2f, 1), turnBy(0.1, -45), scaleTo(0.5, 1, 1), wait(0.5)}},
        // The tools that do the flips: the spatula set level over the pan, the lift, and away.
        {"Pancake_S2", "flipSpatula", Trigger::Turns, 1,
         {wait(0.5), to(0.5, 438, 508), wait(1.5), to(0.5, 458, 568), to(1.0, 1408, 688)}, "panPancake", 0.7},
        {"Omlet_S2", "flipSpatula", Trigger::Turns, 1,
         {turnTo(0.5, 0), to(0.5, 438, 508), wait(1.5), to(0.5, 458, 528), to(1.0, 1408, 688)}, nullptr, 0, 30},
        {"BaconHam_S1", "flipTongs", Trigger::Turns, 2,
         {unchecked(to(0.1, 438, 528)), by(0.3, 0, 150), by(0.45, 20, 0), by(0.45, -20, 0), by(0.5, 0, -150)},
         "flipTongsBacon", 0.1},
    };
    return table;
}

// The state `seconds` after the motion began from `start`.
State along(const std::vector<Leg>& legs, State s, double seconds) {
    double t0 = 0;
    for (const Leg& leg : legs) {
        const double u = leg.seconds <= 0 ? (seconds >= t0 ? 1 : 0) : std::clamp((seconds - t0) / leg.seconds, 0.0, 1.0);
        if (seconds < t0) break;
        const double f = leg.eased ? backInOut(u) : u;
        const State from = s;
        if (leg.to) s.x = from.x + (leg.to->x - from.x) * f, s.y = from.y + (leg.to->y - from.y) * f;
        if (leg.by) s.x = from.x + leg.by->x * u, s.y = from.y + leg.by->y * u;
        if (leg.turnTo) s.rotation = from.rotation + (*leg.turnTo - from.rotation) * f;
        if (leg.turnBy) s.rotation = from.rotation + *leg.turnBy * u;
        if (leg.scale) s.scaleX = from.scaleX + (leg.scale->x - from.scaleX) * u,
                       s.scaleY = from.scaleY + (leg.scale->y - from.scaleY) * u;
        // `from` is the state at the leg's start only once the leg is over: later legs start from its end.
        if (u < 1) return s;
        t0 += leg.seconds;
    }
    return s;
}

double length(const std::vector<Leg>& legs) {
    double t = 0;
    for (const Leg& leg : legs) t += leg.seconds;
    return t;
}

struct Sample {
    bool present = false;
    State state;
};

Sample read(Game& g, const std::string& name) {
    auto* n = g.node(name);
    if (!n) return {};
    return {true, {n->getPositionX(), n->getPositionY(), n->getRotation(), n->getScaleX(), n->getScaleY()}};
}

bool onTheScreen(const Sample& s) {
    return s.present && s.state.x > -200 && s.state.x < 968 && s.state.y > -200 && s.state.y < 1224;
}

// The frame at which the motion's trigger starts for the nth time; -1 when it never does.
int startFrame(const Motion& m, const std::vector<Sample>& trigger) {
    int seen = 0;
    for (size_t k = 1; k < trigger.size(); ++k) {
        const auto active = [&](const Sample& s) {
            if (m.trigger == Trigger::Appears) return onTheScreen(s);
            return s.present && std::abs(s.state.rotation - m.restAngle) > 0.01;
        };
        if (active(trigger[k]) && !active(trigger[k - 1]) && ++seen == m.occurrence) return int(k);
    }
    return -1;
}

// Plays the scene calmly, recording every node its motions watch, until each motion has run or the scene is done.
std::map<std::string, std::vector<Sample>> playAndRecord(const std::string& scene, const std::vector<const Motion*>& ms) {
    const CalmPlay& play = calmPlays().at(scene);
    Game g({.start = scene, .sets = play.sets});
    std::set<std::string> names;
    for (const Motion* m : ms) {
        names.insert(m->node);
        if (m->triggerNode) names.insert(m->triggerNode);
    }
    std::map<std::string, std::vector<Sample>> recorded;
    g.afterFrame = [&] {
        for (const std::string& name : names) recorded[name].push_back(read(g, name));
    };
    const auto allSeen = [&] {
        for (const Motion* m : ms) {
            const int start = startFrame(*m, recorded[m->triggerNode ? m->triggerNode : m->node]);
            if (start < 0 || recorded[m->node].size() < size_t(start + 60 * (length(m->legs) + 1))) return false;
        }
        return true;
    };
    g.frames(1);
    while (g.scene() == scene && g.time() < 200 && !allSeen()) playOn(g);
    g.afterFrame = nullptr;

    return recorded;
}

class ScriptedPaths : public ::testing::TestWithParam<std::string> {};

TEST_P(ScriptedPaths, FollowTheirWayPointsInTheMiddleOfEveryLeg) {
    const std::string scene = GetParam();
    std::vector<const Motion*> ms;
    for (const Motion& m : motions())
        if (m.scene == scene) ms.push_back(&m);
    const auto recorded = playAndRecord(scene, ms);

    for (const Motion* m : ms) {
        const std::string what = std::string(m->node) + " (start " + std::to_string(m->occurrence) + ")";
        const auto& samples = recorded.at(m->node);
        const int trigger = startFrame(*m, recorded.at(m->triggerNode ? m->triggerNode : m->node));
        if (trigger < 1) {
            ADD_FAILURE() << what << " never started";
            continue;
        }
        // The motion's first frame, and the state it starts from: the frame before.
        const int first = trigger - int(std::lround(m->lead / kFrame));
        ASSERT_GE(first, 1) << what;
        State rest = samples[size_t(first - 1)].state;
        // A motion that starts in place (turning, waiting) starts where the drop left it, which the frame
        // before may not show (the finger moved it there in the same frame).
        if (const Leg& leg = m->legs.front(); !leg.to && !leg.by)
            rest.x = samples[size_t(first)].state.x, rest.y = samples[size_t(first)].state.y;
        // The middle of every checked leg.
        std::vector<double> middles;
        double t0 = 0;
        for (const Leg& leg : m->legs) {
            if (leg.checked && leg.seconds >= 0.1) middles.push_back(t0 + leg.seconds / 2);
            t0 += leg.seconds;
        }
        ASSERT_FALSE(middles.empty()) << what;
        // Which frame is the motion's first step depends on when in the frame it was started (by a finger, by a
        // call-back): the one of three neighbouring alignments that fits best is taken.
        double best = 1e30;
        int shift = 0;
        for (int d = -1; d <= 1; ++d) {
            double error = 0;
            for (double t : middles) {
                const int n = int(std::lround(t / kFrame));
                const size_t k = size_t(first - 1 + d + n);
                if (k >= samples.size()) {
                    error = 1e30;
                    break;
                }
                const State want = along(m->legs, rest, n * kFrame);
                const State got = samples[k].state;
                error += std::hypot(got.x - want.x, got.y - want.y) + std::abs(got.rotation - want.rotation) +
                         100 * (std::abs(got.scaleX - want.scaleX) + std::abs(got.scaleY - want.scaleY));
            }
            if (error < best) best = error, shift = d;
        }
        for (double t : middles) {
            const int n = int(std::lround(t / kFrame));
            const size_t k = size_t(first - 1 + shift + n);
            ASSERT_LT(k, samples.size()) << what;
            const double at = n * kFrame;
            const State want = along(m->legs, rest, at);
            const State got = samples[k].state;
            const std::string when = what + " at " + std::to_string(at) + " s";
            EXPECT_NEAR(got.x, want.x, 2.5) << when;
            EXPECT_NEAR(got.y, want.y, 2.5) << when;
            EXPECT_NEAR(got.rotation, want.rotation, 2.0) << when;
            EXPECT_NEAR(got.scaleX, want.scaleX, 0.03) << when;
            EXPECT_NEAR(got.scaleY, want.scaleY, 0.03) << when;
        }
    }
}

std::vector<std::string> scenes() {
    std::vector<std::string> out;
    for (const Motion& m : motions())
        if (std::find(out.begin(), out.end(), m.scene) == out.end()) out.push_back(m.scene);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Stages, ScriptedPaths, ::testing::ValuesIn(scenes()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
