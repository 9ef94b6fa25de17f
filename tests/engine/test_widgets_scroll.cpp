// Buttons inside a scroll view: taps, drags that become scrolls, release outside, bounce and clipping.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <utility>
#include <vector>

#include "Widgets.h"
#include "test_widgets_util.h"

using namespace eng;

namespace {

using Events = std::vector<std::pair<ButtonWidget*, TouchEventType>>;

// A 400 x 100 horizontal strip at (100, 200) over a 1200 wide container; button `near` shows at world
// (160, 250), button `far` lies at container x 600, beyond the strip's right edge (world 500).
class ScrollViewTest : public widgets_test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        paintImage("btn.png", 80, 60, {200, 40, 40, 255});
        view = ScrollView::create();
        view->setContentSize({400, 100});
        view->setPosition(100, 200);
        view->setDirection(ScrollView::Direction::Horizontal);
        view->setBounceEnabled(true);
        view->setTouchEnabled(true);
        view->setScrollBarEnabled(false);
        view->setInnerContainerSize({1200, 100});
        near = addButton(60, 50);
        far = addButton(600, 50);
        scene->addChild(view, 4);
    }
    std::shared_ptr<ButtonWidget> addButton(float x, float y) {
        auto b = ButtonWidget::create("btn.png");
        b->setPosition(x, y);
        b->addTouchEventListener([this](ButtonWidget* s, TouchEventType t) { events.emplace_back(s, t); });
        view->addChild(b, 4);
        return b;
    }
    float offsetX() const { return view->getInnerContainerPosition().x; }

    std::shared_ptr<ScrollView> view;
    std::shared_ptr<ButtonWidget> near, far;
    Events events;
};

TEST_F(ScrollViewTest, TapOnButtonEndsItAndDoesNotScroll) {
    down(160, 250);
    move(165, 252);  // a little wobble stays a tap
    up(165, 252);
    const Events want{{near.get(), TouchEventType::Began}, {near.get(), TouchEventType::Moved},
                      {near.get(), TouchEventType::Ended}};
    EXPECT_EQ(events, want);
    tick(30);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, DragPastThresholdCancelsButtonAndScrolls) {
    down(160, 250);
    move(150, 250);  // 10 units: still a press
    EXPECT_FALSE(view->isScrolling());
    move(100, 250);  // 60 units: a scroll; the content catches up with the finger
    EXPECT_TRUE(view->isScrolling());
    EXPECT_FLOAT_EQ(offsetX(), -60);
    move(60, 250);
    EXPECT_FLOAT_EQ(offsetX(), -100);
    tick(20);  // held still: no glide after lifting
    up(60, 250);
    const Events want{{near.get(), TouchEventType::Began}, {near.get(), TouchEventType::Moved},
                      {near.get(), TouchEventType::Canceled}};
    EXPECT_EQ(events, want);
    EXPECT_FALSE(near->isHighlighted());
    tick(60);
    EXPECT_FLOAT_EQ(offsetX(), -100);
    nlohmann::json extra;
    view->dumpExtra(extra);
    EXPECT_EQ(extra["offset"], nlohmann::json::array({-100.0, 0.0}));
}

TEST_F(ScrollViewTest, ReleaseOutsideButtonCancels) {
    down(160, 250);
    move(160, 330);  // across the strip, not along it: no scroll
    up(160, 330);
    const Events want{{near.get(), TouchEventType::Began}, {near.get(), TouchEventType::Moved},
                      {near.get(), TouchEventType::Canceled}};
    EXPECT_EQ(events, want);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, FlickGlidesAndStopsInsideBounds) {
    down(480, 230);  // on the strip, on no button
    for (float x = 440; x >= 280; x -= 40) move(x, 230);
    up(280, 230);
    const float atRelease = offsetX();
    EXPECT_LE(atRelease, -200);  // the glide starts in the frame of the release
    tick(5);
    EXPECT_LT(offsetX(), atRelease);  // it glides on
    tick(300);
    EXPECT_GE(offsetX(), -800);
    EXPECT_LE(offsetX(), 0);
    const float settled = offsetX();
    tick(10);
    EXPECT_FLOAT_EQ(offsetX(), settled);
    EXPECT_TRUE(events.empty());
}

TEST_F(ScrollViewTest, BouncesBackInsideBoundsAtBothEnds) {
    struct Case {
        float from, to, end;
    };
    for (const Case& c : {Case{150, 400, 0}, Case{480, 110, -800}}) {
        view->setInnerContainerPosition({c.end, 0});
        down(c.from, 210);
        const float step = (c.to - c.from) / 5;
        for (int i = 1; i <= 5; ++i) move(c.from + step * i, 210);
        // Beyond the end the container follows the finger only part of the way.
        const float beyond = offsetX() - c.end;
        EXPECT_NE(beyond, 0);
        EXPECT_LT(std::abs(beyond), std::abs(c.to - c.from));
        tick(20);
        up(c.to, 210);
        tick(120);
        EXPECT_NEAR(offsetX(), c.end, 0.01) << "dragged from " << c.from << " to " << c.to;
    }
}

TEST_F(ScrollViewTest, WithoutBounceTheEndsHold) {
    view->setBounceEnabled(false);
    down(150, 210);
    move(300, 210);
    EXPECT_FLOAT_EQ(offsetX(), 0);
    up(300, 210);
    tick(30);
    EXPECT_FLOAT_EQ(offsetX(), 0);
}

TEST_F(ScrollViewTest, ClippedHiddenOrDisabledButtonsDoNotReact) {
    down(700, 250);  // where `far` lies, outside the strip
    up(700, 250);
    EXPECT_TRUE(events.empty());

    // Scrolled into the strip it reacts.
    view->setInnerContainerPosition({-400, 0});
    down(300, 250);
    up(300, 250);
    const Events want{{far.get(), TouchEventType::Began}, {far.get(), TouchEventType::Ended}};
    EXPECT_EQ(events, want);

    events.clear();
    far->setEnabled(false);
    down(300, 250);
    up(300, 250);
    far->setEnabled(true);
    view->setVisible(false);
    down(300, 250);
    up(300, 250);
    EXPECT_TRUE(events.empty());
}

TEST_F(ScrollViewTest, ContainerStartsAtLeftEndAndAtTop) {
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
    auto tall = ScrollView::create();
    tall->setContentSize({400, 100});
    tall->setDirection(ScrollView::Direction::Vertical);
    tall->setInnerContainerSize({400, 300});
    EXPECT_EQ(tall->getInnerContainerPosition(), Vec2(0, -200));
    EXPECT_EQ(tall->getInnerContainerSize(), Size(400, 300));
}

// Who else hears a touch: a button swallows it, the scroll view lets the scene beneath see it.
TEST_F(ScrollViewTest, ButtonsSwallowTouchesTheViewDoesNot) {
    auto plain = ButtonWidget::create("btn.png");
    plain->setPosition(400, 600);
    plain->addTouchEventListener([this](ButtonWidget* s, TouchEventType t) { events.emplace_back(s, t); });
    scene->addChild(plain, 10);
    int sceneBegan = 0;
    auto l = TouchListenerOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) { return ++sceneBegan, true; };
    scene->addEventListener(l);

    down(400, 600);
    move(420, 700);
    up(420, 700);  // released outside its box
    EXPECT_EQ(sceneBegan, 0);
    const Events want{{plain.get(), TouchEventType::Began}, {plain.get(), TouchEventType::Moved},
                      {plain.get(), TouchEventType::Canceled}};
    EXPECT_EQ(events, want);

    down(160, 250);  // a button in the strip
    up(160, 250);
    EXPECT_EQ(sceneBegan, 0);
    down(480, 210);  // the strip itself
    up(480, 210);
    EXPECT_EQ(sceneBegan, 1);
}

}  // namespace

// A finger reported absurdly far away each frame (about 1e37 units) moves the strip a bounded way; its offset
// never becomes infinite or NaN, and it springs back inside once let go.
TEST_F(ScrollViewTest, AbsurdlyLongDragsKeepTheOffsetFinite) {
    down(160, 250);
    for (int i = 0; i < 10; ++i) move(i % 2 ? 1e37f : -1e37f, 250);
    move(-3e38f, 250);
    EXPECT_TRUE(std::isfinite(offsetX()));
    up(-3e38f, 250);
    tick(600);
    EXPECT_TRUE(std::isfinite(offsetX()));
    EXPECT_GE(offsetX(), -800);
    EXPECT_LE(offsetX(), 0);
}
