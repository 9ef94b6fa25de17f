// The button widget and the scroll view.
//
// Touch flow inside a scroll view: a button is drawn above the view, so the dispatcher asks it first; it claims
// the touch with swallowing, so the view's own listener never sees it. The button therefore hands every
// began, moved and ended event on to the nearest scroll view it lies in. Once the finger has travelled more
// than kScrollThreshold along the scroll direction, the view takes the touch over: it cancels the button and
// moves its inner container. Touches that begin on the view but on no button reach the view's own listener,
// which claims them without swallowing.
#include "Widgets.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "Renderer.h"
#include "Services.h"

namespace eng {

namespace {

// The node and all its ancestors are shown.
bool shownInTree(const Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

double now() { return services::clock().time; }

constexpr float kInertiaTime = 0.32f;     // s: time constant of the glide after a flick
constexpr float kMinSpeed = 8.0f;         // units/s: below this the glide stops
constexpr float kMaxSpeed = 4000.0f;      // units/s
constexpr float kStillTime = 0.1f;        // s: a finger held still this long before lifting gives no glide
constexpr float kOverscrollDrag = 0.5f;   // share of the finger's motion followed beyond the ends
constexpr float kOutwardBrake = 0.04f;    // s: time constant braking a glide that runs past an end
constexpr float kBounceRate = 12.0f;      // 1/s: how fast the container springs back inside
constexpr float kSnap = 0.5f;             // units: close enough to an end to stop there
constexpr float kMaxOverscroll = 1e5f;    // units: however wild the finger, the container stays this near its ends

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// ButtonWidget

std::shared_ptr<ButtonWidget> ButtonWidget::create(const std::string& normalImage) {
    auto b = std::make_shared<ButtonWidget>();
    b->setTexture(normalImage);
    return b;
}

ButtonWidget::ButtonWidget() = default;

ScrollView* ButtonWidget::scrollParent() const {
    for (Node* p = getParent(); p; p = p->getParent())
        if (auto* sv = dynamic_cast<ScrollView*>(p)) return sv;
    return nullptr;
}

bool ButtonWidget::hitTest(Vec2 worldPoint) const {
    const Size s = getContentSize();
    if (s.width <= 0 || s.height <= 0) return false;
    const Node* parent = getParent();
    const Vec2 p = parent ? parent->convertToNodeSpace(worldPoint) : worldPoint;
    return getBoundingBox().containsPoint(p);
}

bool ButtonWidget::canClaim(Vec2 worldPoint) const {
    if (!enabled_ || !isRunning() || !shownInTree(this)) return false;
    // Parts of a scroll view's content that lie outside its rectangle are clipped away and cannot be touched.
    for (Node* p = getParent(); p; p = p->getParent())
        if (auto* sv = dynamic_cast<ScrollView*>(p))
            if (!sv->worldRect().containsPoint(worldPoint)) return false;
    return hitTest(worldPoint);
}

void ButtonWidget::cancelTouch() {
    if (!pressed_) return;
    pressed_ = false;
    if (listener_) listener_(this, TouchEventType::Canceled);
}

void ButtonWidget::onEnter() {
    Sprite::onEnter();
    if (listening_) return;
    listening_ = true;
    auto l = TouchListenerOneByOne::create();
    l->swallowTouches = true;
    l->onTouchBegan = [this](Touch* t, Event*) {
        // A finger that lands on a held button takes it over, so a lift lost while input was off (the settings
        // panel's lock) does not hold the button for ever.
        if (!canClaim(t->getLocation())) return false;
        auto keep = shared_from_this();
        tracking_ = true;
        pressed_ = true;
        touchId_ = t->getId();
        if (ScrollView* sv = scrollParent()) sv->touchBegan(*t, this);
        if (listener_) listener_(this, TouchEventType::Began);
        return true;
    };
    l->onTouchMoved = [this](Touch* t, Event*) {
        if (!tracking_ || t->getId() != touchId_) return;
        auto keep = shared_from_this();
        if (ScrollView* sv = scrollParent()) sv->touchMoved(*t);  // may cancel this button
        if (pressed_ && listener_) listener_(this, TouchEventType::Moved);
    };
    auto finish = [this](Touch* t, bool cancelled) {
        if (!tracking_ || t->getId() != touchId_) return;
        auto keep = shared_from_this();
        tracking_ = false;
        touchId_ = -1;
        ScrollView* sv = scrollParent();
        if (sv) sv->touchEnded(*t);
        if (!pressed_) return;
        pressed_ = false;
        bool inside = !cancelled && hitTest(t->getLocation());
        if (inside && sv) inside = sv->worldRect().containsPoint(t->getLocation());
        if (listener_) listener_(this, inside ? TouchEventType::Ended : TouchEventType::Canceled);
    };
    l->onTouchEnded = [finish](Touch* t, Event*) { finish(t, false); };
    l->onTouchCancelled = [finish](Touch* t, Event*) { finish(t, true); };
    addEventListener(l);
}

// ---------------------------------------------------------------------------------------------------------
// ScrollView

std::shared_ptr<ScrollView> ScrollView::create() { return std::make_shared<ScrollView>(); }

ScrollView::ScrollView() : inner_(Node::create()) {
    inner_->setName("innerContainer");
    Node::addChild(inner_, 0);
}

void ScrollView::addChild(const NodePtr& child, int zOrder) { inner_->addChild(child, zOrder); }

void ScrollView::addChild(const NodePtr& child, int zOrder, const std::string& name) {
    inner_->addChild(child, zOrder, name);
}

void ScrollView::setContentSize(Size s) {
    Node::setContentSize(s);
    resetOffset();
}

void ScrollView::setInnerContainerSize(Size s) {
    inner_->setContentSize(s);
    resetOffset();
}

Size ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }

Vec2 ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

void ScrollView::setInnerContainerPosition(Vec2 p) {
    inner_->setPosition(p);
    velocity_ = {};
}

Size ScrollView::scrollSize() const {
    const Size in = inner_->getContentSize();
    return {std::max(in.width, contentSize_.width), std::max(in.height, contentSize_.height)};
}

// The container may move between minOffset (its far end shown) and maxOffset (its left or top end shown).
Vec2 ScrollView::minOffset() const {
    const Size s = scrollSize();
    return {contentSize_.width - s.width, contentSize_.height - s.height};
}

Vec2 ScrollView::maxOffset() const { return {0, 0}; }

// The left end shows, and the top end: a container taller than the view hangs down from the view's top.
void ScrollView::resetOffset() {
    inner_->setPosition(0, minOffset().y);
    velocity_ = {};
}

Rect ScrollView::worldRect() const {
    return nodeToWorldTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Vec2 ScrollView::worldToLocalDelta(Vec2 d) const {
    return convertToNodeSpace(d) - convertToNodeSpace({0, 0});
}

void ScrollView::onEnter() {
    Node::onEnter();
    schedule([this](float dt) { update(dt); }, 0, "scrollview");
    if (listening_) return;
    listening_ = true;
    auto l = TouchListenerOneByOne::create();
    l->swallowTouches = false;  // the scene beneath still learns of the touch
    l->onTouchBegan = [this](Touch* t, Event*) {
        if (!shownInTree(this) || !worldRect().containsPoint(t->getLocation())) return false;
        return touchBegan(*t, nullptr);
    };
    l->onTouchMoved = [this](Touch* t, Event*) { touchMoved(*t); };
    l->onTouchEnded = [this](Touch* t, Event*) { touchEnded(*t); };
    l->onTouchCancelled = [this](Touch* t, Event*) { touchEnded(*t); };
    addEventListener(l);
}

bool ScrollView::touchBegan(const Touch& t, ButtonWidget* onButton) {
    if (!touchEnabled_) return false;  // a new finger takes over, as with buttons
    tracking_ = true;
    dragging_ = false;
    touchId_ = t.getId();
    touchStart_ = lastTouch_ = t.getLocation();
    velocity_ = {};
    lastMoveTime_ = now();
    button_ = onButton;
    buttonRef_ = onButton ? std::weak_ptr<Node>(onButton->shared_from_this()) : std::weak_ptr<Node>();
    return true;
}

void ScrollView::touchMoved(const Touch& t) {
    if (!tracking_ || t.getId() != touchId_ || direction_ == Direction::None) return;
    const Vec2 loc = t.getLocation();
    Vec2 step = loc - lastTouch_;
    if (!dragging_) {
        const Vec2 total = loc - touchStart_;
        const float along = direction_ == Direction::Horizontal ? std::fabs(total.x)
                            : direction_ == Direction::Vertical ? std::fabs(total.y)
                                                                : total.length();
        if (along <= kScrollThreshold) {
            lastTouch_ = loc;
            return;
        }
        dragging_ = true;
        step = total;  // the content catches up with the finger at once
        if (button_ && !buttonRef_.expired()) {
            ButtonWidget* b = button_;
            button_ = nullptr;
            b->cancelTouch();
        }
    }
    lastTouch_ = loc;

    Vec2 d = worldToLocalDelta(step);
    if (direction_ == Direction::Horizontal) d.y = 0;
    if (direction_ == Direction::Vertical) d.x = 0;
    // A finger reported absurdly far away (or at infinity) moves the content by a bounded amount.
    auto bounded = [](float v) {
        return std::isnan(v) ? 0.0f : std::clamp(v, -2 * kMaxOverscroll, 2 * kMaxOverscroll);
    };
    d = {bounded(d.x), bounded(d.y)};
    const Vec2 lo = minOffset(), hi = maxOffset();
    Vec2 p = inner_->getPosition();
    auto moveAxis = [&](float& pos, float delta, float mn, float mx) {
        if (delta == 0) return;
        float next = pos + delta;
        if (bounce_) {
            // Beyond an end the container follows the finger only part of the way.
            if ((next < mn && delta < 0) || (next > mx && delta > 0)) {
                const float inside = delta < 0 ? std::max(0.0f, std::min(-delta, pos - mn))
                                               : std::max(0.0f, std::min(delta, mx - pos));
                const float outside = std::fabs(delta) - inside;
                next = pos + (delta < 0 ? -1 : 1) * (inside + outside * kOverscrollDrag);
            }
        } else {
            next = std::clamp(next, mn, mx);
        }
        pos = std::clamp(next, mn - kMaxOverscroll, mx + kMaxOverscroll);
    };
    moveAxis(p.x, d.x, lo.x, hi.x);
    moveAxis(p.y, d.y, lo.y, hi.y);
    inner_->setPosition(p);

    // Finger speed for the glide after release, smoothed over the last moves.
    const double tNow = now();
    const float dt = static_cast<float>(std::max(tNow - lastMoveTime_, services::clock().interval));
    lastMoveTime_ = tNow;
    Vec2 v = d * (1.0f / dt);
    velocity_ = velocity_ * 0.4f + v * 0.6f;
    const float speed = velocity_.length();
    if (speed > kMaxSpeed) velocity_ = velocity_ * (kMaxSpeed / speed);
}

void ScrollView::touchEnded(const Touch& t) {
    if (!tracking_ || t.getId() != touchId_) return;
    tracking_ = false;
    touchId_ = -1;
    if (!dragging_ || now() - lastMoveTime_ > kStillTime) velocity_ = {};
    dragging_ = false;
    button_ = nullptr;
    buttonRef_.reset();
}

void ScrollView::update(float dt) {
    if (tracking_ || dt <= 0) return;
    clampAndBounce(dt);
}

void ScrollView::clampAndBounce(float dt) {
    const Vec2 lo = minOffset(), hi = maxOffset();
    Vec2 p = inner_->getPosition();
    const Vec2 start = p;
    const bool axisX = direction_ == Direction::Horizontal || direction_ == Direction::Both;
    const bool axisY = direction_ == Direction::Vertical || direction_ == Direction::Both;
    const float glide = std::exp(-dt / kInertiaTime), brake = std::exp(-dt / kOutwardBrake);
    const float spring = 1 - std::exp(-dt * kBounceRate);

    auto stepAxis = [&](float& pos, float& vel, float mn, float mx) {
        pos += vel * dt;
        vel *= glide;
        if (std::fabs(vel) < kMinSpeed) vel = 0;
        const bool below = pos < mn, above = pos > mx;
        if (!below && !above) return;
        const float end = below ? mn : mx;
        if (!bounce_) {
            pos = end;
            vel = 0;
            return;
        }
        const bool outward = (below && vel < 0) || (above && vel > 0);
        if (outward) {
            vel *= brake;
            if (std::fabs(vel) > kMinSpeed * 4) return;
        }
        vel = 0;
        pos += (end - pos) * spring;
        if (std::fabs(end - pos) < kSnap) pos = end;
    };
    if (axisX) stepAxis(p.x, velocity_.x, lo.x, hi.x);
    else velocity_.x = 0;
    if (axisY) stepAxis(p.y, velocity_.y, lo.y, hi.y);
    else velocity_.y = 0;
    if (!(p == start)) inner_->setPosition(p);
}

void ScrollView::visit(Renderer& r, const Affine& parentWorld) {
    if (!visible_) return;
    const Affine world = parentWorld * nodeToParentTransform();
    r.pushClip(world.applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height)));
    Node::visit(r, parentWorld);
    r.popClip();
}

void ScrollView::dumpExtra(nlohmann::json& out) const {
    Node::dumpExtra(out);
    const Vec2 p = inner_->getPosition();
    out["offset"] = {p.x, p.y};
}

}  // namespace eng
