// Small helpers for driving decoration scenes in tests.
#pragma once

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "Harness.h"
#include "Widgets.h"

namespace deco_test {

using tavolette::test::count;
using tavolette::test::Game;
using tavolette::test::sfx;

inline std::string idx(const std::string& name, int i) { return name + "[" + std::to_string(i) + "]"; }
inline std::string idx(const std::string& name, int i, int j) {
    return name + "[" + std::to_string(i) + "][" + std::to_string(j) + "]";
}

inline int opacity(Game& g, const std::string& name) {
    auto* n = g.node(name);
    return n ? n->getOpacity() : -1;
}

// Scrolls item n of category c into the middle of its list, then taps it at a fraction of its box: the middle
// (where its badge lies) unless told otherwise.
inline void tapItem(Game& g, int c, int n, float fx = 0.5f, float fy = 0.5f) {
    auto* list = dynamic_cast<eng::ScrollView*>(g.node(idx("itemLists", c)));
    auto* thumb = g.node(idx("itemButtons", c, n));
    ASSERT_TRUE(list && thumb);
    float view = list->getContentSize().width;
    float inner = list->getInnerContainerSize().width;
    float offset = std::clamp(view / 2 - thumb->getPositionX(), view - inner, 0.0f);
    list->setInnerContainerPosition({offset, list->getInnerContainerPosition().y});
    eng::Rect box = thumb->getWorldBoundingBox();
    g.tap(box.minX() + fx * box.size.width, box.minY() + fy * box.size.height);
}

}  // namespace deco_test

// Skips the test while a node still has no picture (the artists are drawing): a touch needs a box.
#define SKIP_WITHOUT_PICTURE(g, name)                                                           \
    do {                                                                                        \
        auto* n_ = (g).node(name);                                                              \
        ASSERT_NE(n_, nullptr) << (name);                                                       \
        if (n_->getContentSize().width == 0) GTEST_SKIP() << (name) << " has no picture yet";  \
    } while (0)

namespace deco_test {

// Juice_S3 from its start to the moment the category buttons react: waits for the glass to stop, pours the
// jug into it and waits for the buttons.
inline void pourJuice(Game& g) {
    g.run(4.7);
    eng::Vec2 jug = g.centre("jug"), glass = g.centre("glass");
    g.down(jug.x, jug.y);
    g.move(glass.x, glass.y);
    g.up(glass.x, glass.y);
    g.run(5.3);
}

// Taps a category button and waits until its panel's teaser is over and the row reacts again.
inline void openPanel(Game& g, int c, double lock = 4.03) {
    g.tapNode(idx("categoryButtons", c));
    g.run(lock + 0.05);
}

}  // namespace deco_test
