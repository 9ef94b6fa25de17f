/*
 * Implements the scene tree: child ownership and order, transforms, timers and actions, the
 * running state, and drawing. Parents own their children through shared pointers, while a child's
 * link back is a plain pointer that is cleared when the two part. Each time step runs a node's
 * schedules before its actions. Call-backs may change either list in the middle of a pass, so
 * entries are then only flagged as removed and are swept out when the outermost pass ends. The
 * engine's frame number keeps an entry from being stepped twice in one frame.
 */
#include "Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "Action.h"
#include "Engine.h"
#include "Input.h"
#include "Renderer.h"
#include "Texture.h"

namespace eng {

namespace {
// Slack for rounding in summed frame times: ten steps of 0.1 add up to slightly less than 1, yet
// must still fire a timer of 1.
constexpr double kEps = 1e-6;
}

struct Node::RunningAction {
    ActionPtr action;
    uint64_t startFrame = 0;  // frame in which it was run: that frame steps it with no time elapsed
    // Frame of the latest step; the maximum value means it has not been stepped yet.
    uint64_t lastStep = UINT64_MAX;
    bool removed = false;
};

struct Node::Schedule {
    std::string key;
    std::function<void(float)> fn;
    double interval = 0, elapsed = 0;
    bool once = false, removed = false;
    uint64_t startFrame = 0;
    uint64_t lastStep = UINT64_MAX;
};

// ---------------------------------------------------------------- Node

std::shared_ptr<Node> Node::create() { return std::make_shared<Node>(); }

Node::Node() = default;

Node::~Node() {
    // Children and listeners may be held elsewhere and outlive this node, so their plain pointers
    // to it are cleared.
    for (auto& c : children_) c->parent_ = nullptr;
    for (auto& l : listeners_) l->owner = nullptr;
}

void Node::addChild(const NodePtr& child, int zOrder) {
    if (!child || child.get() == this) return;
    if (child->parent_) {
        NodePtr keep = child;
        // A running child moved to another running parent gets onExit here and onEnter below.
        child->parent_->removeChild(child.get());
    }
    child->parent_ = this;
    child->z_ = zOrder;
    // The ever-growing number breaks ties between equal z-orders, so a child added again goes
    // behind its equals in the list and is drawn after them.
    child->arrival_ = nextArrival_++;
    children_.push_back(child);
    childrenDirty_ = true;
    if (running_) child->setRunning(true);
}

void Node::addChild(const NodePtr& child, int zOrder, const std::string& name) {
    if (child) child->setName(name);
    addChild(child, zOrder);
}

void Node::removeChild(Node* child) {
    if (!child) return;
    auto it = std::find_if(children_.begin(), children_.end(), [&](const NodePtr& c) { return c.get() == child; });
    if (it == children_.end()) return;
    // The list may hold the last reference. This copy keeps the node alive through onExit, which
    // already sees it without a parent, and then goes to the engine.
    NodePtr keep = *it;
    children_.erase(it);
    child->parent_ = nullptr;
    if (child->running_) child->setRunning(false);
    Engine::get().retireNode(std::move(keep));
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

void Node::removeAllChildren() {
    std::vector<NodePtr> old;
    // Emptied before any onExit runs, so a call-back that adds or removes children works on the
    // new list and does not disturb this loop.
    old.swap(children_);
    childrenDirty_ = false;
    for (auto& c : old) {
        c->parent_ = nullptr;
        if (c->running_) c->setRunning(false);
        Engine::get().retireNode(c);
    }
}

const std::vector<NodePtr>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    childrenDirty_ = false;
    // std::sort does not keep the order of equal elements, hence the comparison by arrival.
    std::sort(children_.begin(), children_.end(), [](const NodePtr& a, const NodePtr& b) {
        return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
    });
}

Node* Node::getChildByName(const std::string& name) const {
    sortChildrenIfNeeded();
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// Searches depth first, starting with this node itself, in drawing order among siblings; the first
// match wins.
Node* Node::findDescendantByName(const std::string& name) {
    if (name_ == name) return this;
    sortChildrenIfNeeded();
    for (auto& c : children_)
        if (Node* n = c->findDescendantByName(name)) return n;
    return nullptr;
}

Scene* Node::getScene() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    // Null when the topmost node is not a Scene, as in a detached branch.
    return dynamic_cast<Scene*>(n);
}

// The clamp matters because drawing narrows the value to eight bits, where 300 would wrap to 44.
void Node::setOpacity(int opacity) { opacity_ = std::clamp(opacity, 0, 255); }

void Node::setLocalZOrder(int z) {
    if (z == z_) return;
    z_ = z;
    if (parent_) parent_->childrenDirty_ = true;
}

// ---------------------------------------------------------------- geometry

Affine Node::nodeToParentTransform() const {
    float rad = rotation_ * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(rad), s = std::sin(rad);
    if (rotation_ == 0) c = 1, s = 0;
    // Clockwise on screen with y up: (x, y) -> (x cos + y sin, -x sin + y cos).
    Affine m{scaleX_ * c, -scaleX_ * s, scaleY_ * s, scaleY_ * c, 0, 0};
    // The translation is chosen so that the anchor point lands on the position. A 100 x 50 node
    // anchored at its centre, scaled by 2 and placed at (200, 100), has its anchor offset at (100,
    // 50), so its bottom left corner lands at (100, 50).
    Vec2 ap{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    Vec2 off = m.apply(ap);
    m.tx = position_.x - off.x;
    m.ty = position_.y - off.y;
    return m;
}

Affine Node::nodeToWorldTransform() const {
    Affine m = nodeToParentTransform();
    // Each ancestor is multiplied on the left, so the node's own transform is applied to a point
    // first and the root's last.
    for (const Node* p = parent_; p; p = p->parent_) m = p->nodeToParentTransform() * m;
    return m;
}

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

Rect Node::getWorldBoundingBox() const {
    return nodeToWorldTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return nodeToWorldTransform().inverse().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

// ---------------------------------------------------------------- actions

Action* Node::runAction(const ActionPtr& action) {
    if (!action) return nullptr;
    auto& engine = Engine::get();
    // The same action object run again restarts it rather than stepping it twice a frame.
    for (auto& a : actions_)
        if (a->action == action) a->removed = true;
    // During a pass the flagged entry may be the one being stepped, so its removal waits for the
    // end of the pass.
    if (steppingActions_ == 0) sweepActions();
    auto ra = std::make_unique<RunningAction>();
    ra->action = action;
    ra->startFrame = engine.getFrame();
    actions_.push_back(std::move(ra));
    action->start(this);
    // Run from a call-back of another node during the update phase: still gets its first step this frame.
    if (engine.inUpdatePhase() && steppingActions_ == 0) engine.noteLateAction(this);
    return action.get();
}

void Node::stopAllActions() {
    // stepActions holds a plain pointer to the current entry, so clearing the list under it would
    // leave that pointer dangling.
    if (steppingActions_ > 0) {
        for (auto& a : actions_) a->removed = true;
    } else {
        actions_.clear();
    }
}

void Node::stopAction(Action* action) {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i]->action.get() == action) {
            if (steppingActions_ > 0)
                actions_[i]->removed = true;
            else
                actions_.erase(actions_.begin() + long(i));
            return;
        }
}

int Node::getNumberOfRunningActions() const {
    int n = 0;
    // Finished or stopped actions can linger until the next sweep and are not counted.
    for (auto& a : actions_)
        if (!a->removed && !a->action->isDone()) ++n;
    return n;
}

// True during a step once the current action has been stopped or the node has left the running
// scene, so an action can ask whether to go on.
bool Node::actionHalted() const { return (current_ && current_->removed) || (steppingActions_ > 0 && !running_); }

void Node::stepActions(double dt) {
    if (actions_.empty()) return;
    const uint64_t frame = Engine::get().getFrame();
    ++steppingActions_;
    // Indexed: actions run from call-backs are appended and get their first step in this same pass.
    for (size_t i = 0; i < actions_.size(); ++i) {
        RunningAction* ra = actions_[i].get();
        if (ra->removed || ra->lastStep == frame) continue;
        ra->lastStep = frame;
        ActionPtr keep = ra->action;
        // Saved and restored because a call-back may start another pass on this same node.
        RunningAction* outer = current_;
        current_ = ra;
        keep->step(ra->startFrame == frame ? 0.0 : dt);
        current_ = outer;
        if (keep->isDone()) ra->removed = true;
        // A call-back took the node out of the running scene; the remaining actions keep their
        // state and are not stepped now.
        if (!running_) break;
    }
    --steppingActions_;
    if (steppingActions_ == 0) sweepActions();
}

void Node::sweepActions() {
    std::erase_if(actions_, [](const std::unique_ptr<RunningAction>& a) { return a->removed; });
}

// ---------------------------------------------------------------- scheduling

void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key) {
    // A key still in use makes the call do nothing, and the earlier timer keeps its function and
    // interval. Entries flagged as removed do not count, so a key can be reused right after
    // unschedule.
    if (isScheduled(key)) return;
    auto s = std::make_unique<Schedule>();
    s->key = key;
    s->fn = std::move(fn);
    s->interval = std::max(0.0f, interval);
    s->startFrame = Engine::get().getFrame();
    schedules_.push_back(std::move(s));
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    if (isScheduled(key)) return;
    auto s = std::make_unique<Schedule>();
    s->key = key;
    s->fn = std::move(fn);
    // A delay of zero or less fires on the first pass that reaches the entry, even in the frame it
    // was scheduled.
    s->interval = std::max(0.0f, delay);
    s->once = true;
    s->startFrame = Engine::get().getFrame();
    schedules_.push_back(std::move(s));
}

void Node::unschedule(const std::string& key) {
    for (auto& s : schedules_)
        if (s->key == key) s->removed = true;
    if (steppingSchedules_ == 0) sweepSchedules();
}

void Node::unscheduleAllCallbacks() {
    for (auto& s : schedules_) s->removed = true;
    if (steppingSchedules_ == 0) sweepSchedules();
}

bool Node::isScheduled(const std::string& key) const {
    for (auto& s : schedules_)
        if (!s->removed && s->key == key) return true;
    return false;
}

void Node::stepSchedules(double dt) {
    if (schedules_.empty()) return;
    const uint64_t frame = Engine::get().getFrame();
    ++steppingSchedules_;
    for (size_t i = 0; i < schedules_.size() && running_; ++i) {
        // The entry lives on the heap, so this pointer survives the list growing when a call-back
        // schedules something. Entries added that way are reached in this same pass.
        Schedule* s = schedules_[i].get();
        if (s->removed || s->lastStep == frame) continue;
        s->lastStep = frame;
        double d = s->startFrame == frame ? 0.0 : dt;
        if (s->interval <= 0 && !s->once) {  // every frame
            // Not called in the frame it was scheduled, where no time has elapsed.
            if (d > 0) s->fn(float(d));
            continue;
        }
        s->elapsed += d;
        if (s->once) {
            if (s->elapsed >= s->interval - kEps) {
                // Flagged before the call, so the call-back can schedule itself again under the
                // same key.
                s->removed = true;
                s->fn(float(s->interval));
            }
            continue;
        }
        // Catches up after a long frame: with an interval of 0.5 and a step of 1.2 it fires twice
        // and carries 0.2 over. The guard caps the calls in one frame when the interval is tiny,
        // and time not yet used stays in elapsed.
        for (int guard = 0; guard < 1000 && !s->removed && running_ && s->elapsed >= s->interval - kEps; ++guard) {
            s->elapsed -= s->interval;
            s->fn(float(s->interval));
        }
    }
    --steppingSchedules_;
    if (steppingSchedules_ == 0) sweepSchedules();
}

void Node::sweepSchedules() {
    std::erase_if(schedules_, [](const std::unique_ptr<Schedule>& s) { return s->removed; });
}

void Node::stepTime(double dt) {
    stepSchedules(dt);
    // A schedule may have taken the node out of the running scene, in which case its actions must
    // not advance.
    if (running_) stepActions(dt);
}

// ---------------------------------------------------------------- input and lifecycle

void Node::addEventListener(const std::shared_ptr<EventListener>& listener) {
    if (!listener) return;
    listener->owner = this;
    listeners_.push_back(listener);
}

void Node::onEnter() {}
void Node::onExit() {}

void Node::setRunning(bool running) {
    if (running_ == running) return;
    running_ = running;
    if (running) onEnter();
    // Works on a copy because onEnter and onExit may change the children; the test below skips a
    // child that has moved away, and stops if the state has flipped meanwhile. Parents enter
    // before their children and exit after them.
    std::vector<NodePtr> kids = children_;
    for (auto& c : kids)
        if (c->parent_ == this && running_ == running) c->setRunning(running);
    if (!running) onExit();
}

// Drops actions, timers and listeners through the whole branch, children first. Their stored
// functions may capture shared pointers to nodes and so keep them alive in a cycle. The children
// stay attached.
void Node::releaseTree() {
    std::vector<NodePtr> kids = children_;
    for (auto& c : kids) c->releaseTree();
    stopAllActions();
    unscheduleAllCallbacks();
    for (auto& l : listeners_) l->owner = nullptr;
    listeners_.clear();
}

// ---------------------------------------------------------------- drawing and dump

void Node::drawSelf(Renderer&, const Affine&) {}

void Node::visit(Renderer& r, const Affine& parentWorld) {
    // Hiding a node hides its whole branch, whereas opacity is not passed down to children.
    if (!visible_) return;
    Affine world = parentWorld * nodeToParentTransform();
    sortChildrenIfNeeded();
    size_t i = 0;
    // Children with a negative z-order lie behind their parent.
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(r, world);
    drawSelf(r, world);
    for (; i < children_.size(); ++i) children_[i]->visit(r, world);
}

void Node::dumpExtra(nlohmann::json&) const {}

// ---------------------------------------------------------------- Sprite, Layer, Scene

std::shared_ptr<Sprite> Sprite::create(const std::string& file) {
    auto s = std::make_shared<Sprite>();
    s->setTexture(file);
    return s;
}

std::shared_ptr<Sprite> Sprite::create() { return std::make_shared<Sprite>(); }

Sprite::Sprite() { anchor_ = {0.5f, 0.5f}; }

void Sprite::setTexture(const std::string& file) {
    file_ = file;
    texture_ = Engine::get().textures().get(file);
    // One unit per texture pixel; without a texture the size falls to zero.
    contentSize_ = texture_ ? Size(float(texture_->width), float(texture_->height)) : Size();
}

void Sprite::drawSelf(Renderer& r, const Affine& world) {
    // Reported before the early return, so a sprite that is transparent or has no picture still
    // counts as reached.
    r.reached(this);
    if (!texture_ || opacity_ == 0) return;
    Color4B c{color_.r, color_.g, color_.b, uint8_t(opacity_)};
    r.drawQuad(texture_.get(), world, {0, 0, contentSize_.width, contentSize_.height}, {0, 0}, {1, 1}, c, blend_,
               flipX_);
}

std::shared_ptr<Layer> Layer::create() { return std::make_shared<Layer>(); }

Layer::Layer() { contentSize_ = Engine::get().getVisibleSize(); }

std::shared_ptr<Scene> Scene::create() { return std::make_shared<Scene>(); }

Scene::Scene() { contentSize_ = Engine::get().getVisibleSize(); }

}  // namespace eng
