// The progress indicator: which part of the image shows at a percentage.
#include <gtest/gtest.h>

#include "ProgressIndicator.h"

using namespace eng;

namespace {

struct FractionCase {
    Vec2 midpoint, rate;
    float percentage;
    Rect expected;
};

TEST(ProgressIndicator, VisibleFractionFollowsMidpointAndRate) {
    const FractionCase cases[] = {
        // The loading bar: grows from the left edge, full height.
        {{0, 0}, {1, 0}, 0, {0, 0, 0, 1}},
        {{0, 0}, {1, 0}, 25, {0, 0, 0.25f, 1}},
        {{0, 0}, {1, 0}, 100, {0, 0, 1, 1}},
        // The juice in the glass: keeps its bottom edge, full width.
        {{0, 0}, {0, 1}, 85, {0, 0, 1, 0.85f}},
        {{0, 0}, {0, 1}, 40, {0, 0, 1, 0.4f}},
        // Centred midpoint: grows outwards from the middle; the far edge keeps the span inside the image.
        {{0.5f, 0.5f}, {1, 1}, 50, {0.25f, 0.25f, 0.5f, 0.5f}},
        {{1, 1}, {1, 0}, 30, {0.7f, 0, 0.3f, 1}},
    };
    for (const auto& c : cases) {
        auto p = ProgressIndicator::create(Sprite::create());
        p->setType(ProgressIndicator::Type::Bar);
        p->setMidpoint(c.midpoint);
        p->setBarChangeRate(c.rate);
        p->setPercentage(c.percentage);
        const Rect f = p->visibleFraction();
        SCOPED_TRACE(testing::Message() << "midpoint " << c.midpoint.x << "," << c.midpoint.y << " rate "
                                        << c.rate.x << "," << c.rate.y << " at " << c.percentage);
        EXPECT_NEAR(f.minX(), c.expected.minX(), 1e-5);
        EXPECT_NEAR(f.minY(), c.expected.minY(), 1e-5);
        EXPECT_NEAR(f.size.width, c.expected.size.width, 1e-5);
        EXPECT_NEAR(f.size.height, c.expected.size.height, 1e-5);
    }
}

}  // namespace
