// Touch and key input.
//
// Touch locations are in design space (768 x 1024, origin bottom left). The mouse is finger 0; a touch screen
// gives several fingers. Dispatch, per touch event, while input is enabled and no fade runs:
//  1. one-by-one listeners, in scene-graph priority (the node drawn above is asked first). On "began" each
//     listener decides by its return value whether it claims the touch; a claimed touch later gets moved and
//     ended (or cancelled) at that listener. A listener that claims with swallowTouches set stops the touch
//     there (buttons and scroll views do this); otherwise the next listener is asked too.
//  2. all-at-once listeners see every touch that no listener swallowed; they claim nothing.
// Keys go to every key listener of the running scene. The back key has code KEY_BACK (Escape, Android back).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Geometry.h"

namespace eng {

class Node;

constexpr int KEY_BACK = 6;

struct Touch {
    int id = 0;
    Vec2 location;       // design space
    Vec2 previous;       // previous location
    Vec2 start;          // where it began
    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previous; }
    Vec2 getStartLocation() const { return start; }
    int getId() const { return id; }
};

// Passed along with every input call; the game does not need its contents.
struct Event {
    bool stopped = false;
};

class EventListener {
public:
    virtual ~EventListener() = default;
    bool enabled = true;
    Node* owner = nullptr;  // set when added to a node
};

class TouchListenerOneByOne : public EventListener {
public:
    static std::shared_ptr<TouchListenerOneByOne> create() { return std::make_shared<TouchListenerOneByOne>(); }
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    bool swallowTouches = false;
};

class TouchListenerAllAtOnce : public EventListener {
public:
    static std::shared_ptr<TouchListenerAllAtOnce> create() { return std::make_shared<TouchListenerAllAtOnce>(); }
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;
};

class KeyListener : public EventListener {
public:
    static std::shared_ptr<KeyListener> create() { return std::make_shared<KeyListener>(); }
    std::function<void(int code, Event*)> onKeyPressed;
    std::function<void(int code, Event*)> onKeyReleased;
};

}  // namespace eng
