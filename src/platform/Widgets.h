// UI widgets: the button widget and the scroll view.
#pragma once

#include <functional>

#include "Input.h"
#include "Node.h"

namespace eng {

class ButtonWidget;
class ScrollView;

enum class TouchEventType { Began, Moved, Ended, Canceled };

// A button from one normal image. It claims (and swallows) touches that begin inside its box while it is
// visible and enabled, and reports began, moved, ended (released inside) or canceled (released outside, or
// taken over by a scroll view it lies in) to its one listener.
class ButtonWidget : public Sprite {
public:
    using Listener = std::function<void(ButtonWidget* sender, TouchEventType type)>;
    static std::shared_ptr<ButtonWidget> create(const std::string& normalImage);
    ButtonWidget();
    void addTouchEventListener(Listener l) { listener_ = std::move(l); }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    bool isHighlighted() const { return pressed_; }
    // Called by a scroll view when a drag that began on this button becomes a scroll.
    void cancelTouch();
    const char* typeName() const override { return "Button"; }
    void onEnter() override;

private:
    Listener listener_;
    bool enabled_ = true, pressed_ = false;
    int touchId_ = -1;
    bool hitTest(Vec2 worldPoint) const;
    // Whether a touch may begin here: enabled, shown (with every ancestor) and not clipped away by a scroll view.
    bool canClaim(Vec2 worldPoint) const;
    ScrollView* scrollParent() const;  // the nearest scroll view this button lies in, or null
    bool tracking_ = false;  // the touch is claimed (it may have been taken over by a scroll)
    bool listening_ = false;
};

// A clipped, draggable window onto an inner container. Children added with addChild go into the inner
// container. Dragging moves the container (only along the scroll direction), with inertia after release and
// a bounce back inside the bounds. A touch that moves more than a small threshold becomes a scroll and cancels
// the button it began on.
class ScrollView : public Node {
public:
    enum class Direction { None, Vertical, Horizontal, Both };
    static std::shared_ptr<ScrollView> create();
    ScrollView();
    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    void setBounceEnabled(bool b) { bounce_ = b; }
    void setTouchEnabled(bool t) { touchEnabled_ = t; }
    void setScrollBarEnabled(bool) {}  // there is never a scroll bar
    void setInnerContainerSize(Size s);
    Size getInnerContainerSize() const;
    Node* getInnerContainer() const { return inner_.get(); }
    // Offset of the inner container's origin from the view's origin (x <= 0 when scrolled right).
    Vec2 getInnerContainerPosition() const;
    void setInnerContainerPosition(Vec2 p);
    void addChild(const NodePtr& child, int zOrder = 0);
    void addChild(const NodePtr& child, int zOrder, const std::string& name);
    void setContentSize(Size s) override;
    bool isScrolling() const { return dragging_; }

    void visit(Renderer& r, const Affine& parentWorld) override;  // clips to the view's rectangle
    void onEnter() override;
    const char* typeName() const override { return "ScrollView"; }
    void dumpExtra(nlohmann::json& out) const override;  // "offset": [x, y]

    static constexpr float kScrollThreshold = 12.0f;  // design units

    // The world (design space) rectangle the view shows; touches and drawing outside it are clipped away.
    Rect worldRect() const;

private:
    friend class ButtonWidget;
    void update(float dt);
    void clampAndBounce(float dt);
    Vec2 minOffset() const;
    Vec2 maxOffset() const;
    Size scrollSize() const;  // the inner container's size, at least the view's
    void resetOffset();
    // The touch handling, shared by the view's own listener and by buttons inside it that claimed the touch.
    bool touchBegan(const Touch& t, ButtonWidget* onButton);
    void touchMoved(const Touch& t);
    void touchEnded(const Touch& t);
    Vec2 worldToLocalDelta(Vec2 worldDelta) const;
    NodePtr inner_;
    ButtonWidget* button_ = nullptr;  // the button the tracked touch began on (kept alive by the tree)
    std::weak_ptr<Node> buttonRef_;
    double lastMoveTime_ = 0;
    bool listening_ = false;
    Direction direction_ = Direction::Vertical;
    bool bounce_ = false, touchEnabled_ = true;
    bool tracking_ = false, dragging_ = false;
    int touchId_ = -1;
    Vec2 touchStart_, lastTouch_, velocity_;
};

}  // namespace eng
