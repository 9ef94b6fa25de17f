// The scene graph: nodes, sprites, layers and scenes.
//
// Conventions of the engine (game code relies on them):
//  * position is where the node's anchor point lies in its parent's space; a child's position is in the
//    parent's own unscaled content space, whose origin is the parent's bottom-left content corner;
//  * rotation is in degrees, clockwise on screen; scale is per axis;
//  * opacity is an integer 0..255 that reads back exactly what was set; it applies to this node's own
//    drawing only and does not cascade to children;
//  * children draw (and are asked for touches, in reverse) by z-order, equal z-orders in the order of adding;
//    children with a negative z-order draw behind their parent, the others in front of it;
//  * a sprite's content size is its image's pixel size; changing the image changes it;
//  * getBoundingBox() is the axis-aligned box, in the parent's space, of the transformed content rectangle.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Geometry.h"

namespace eng {

class Node;
class Action;
class Renderer;
struct Texture;
class EventListener;
using NodePtr = std::shared_ptr<Node>;
using ActionPtr = std::shared_ptr<Action>;

enum class BlendFunc {
    Normal,    // source alpha, one minus source alpha (premultiplied-free "over")
    Additive,  // source alpha, one
    Erase,     // source zero, destination one minus source alpha: punches holes into a render target
};

class Node : public std::enable_shared_from_this<Node> {
public:
    static std::shared_ptr<Node> create();
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // ---- tree ----
    // Adds a child; z-order as given; the name is optional (setName works as well).
    void addChild(const NodePtr& child, int zOrder = 0);
    void addChild(const NodePtr& child, int zOrder, const std::string& name);
    // Removal is safe at any time, also from inside an action call-back or a touch handler of the removed
    // node: the engine keeps removed nodes alive until the end of the frame.
    void removeChild(Node* child);
    void removeFromParent();
    void removeAllChildren();
    Node* getParent() const { return parent_; }
    // Children in draw order (z-order, then order of adding).
    const std::vector<NodePtr>& getChildren() const;
    Node* getChildByName(const std::string& name) const;       // direct children only
    Node* findDescendantByName(const std::string& name);      // depth-first, this node included
    // The scene this node belongs to, or null when detached.
    class Scene* getScene();

    // ---- properties ----
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Vec2 getAnchorPoint() const { return anchor_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Uniform scale; meaningful when x and y agree (returns x).
    float getScale() const { return scaleX_; }
    void setRotation(float degreesClockwise) { rotation_ = degreesClockwise; }
    float getRotation() const { return rotation_; }
    void setOpacity(int opacity);  // clamped to 0..255
    int getOpacity() const { return opacity_; }
    void setColor(Color3B c) { color_ = c; }
    Color3B getColor() const { return color_; }
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    void setFlippedX(bool f) { flipX_ = f; }
    bool isFlippedX() const { return flipX_; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return z_; }
    void setName(const std::string& n) { name_ = n; }
    const std::string& getName() const { return name_; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    virtual void setContentSize(Size s) { contentSize_ = s; }
    Size getContentSize() const { return contentSize_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }
    BlendFunc getBlendFunc() const { return blend_; }

    // ---- geometry ----
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;  // world = the scene's space (design space)
    Rect getBoundingBox() const;          // in the parent's space
    Rect getWorldBoundingBox() const;     // in design space
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;

    // ---- actions (run on game time, see Action.h) ----
    // Starts the action on this node at once (its start values are read now). Returns the action.
    Action* runAction(const ActionPtr& action);
    void stopAllActions();
    void stopAction(Action* action);
    int getNumberOfRunningActions() const;

    // ---- scheduling (game time) ----
    // Calls fn every interval seconds, once per elapsed interval, with the interval as argument.
    // An interval of 0 calls fn once every frame with that frame's dt (from the frame after scheduling on).
    // Scheduling a key that is already scheduled changes nothing.
    void schedule(std::function<void(float)> fn, float interval, const std::string& key);
    // Calls fn once after delay seconds.
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // ---- input ----
    // Listeners are bound to this node: they receive input only while the node is part of the running scene,
    // they are asked in scene-graph priority (a node drawn above is asked first) and they go with the node.
    void addEventListener(const std::shared_ptr<EventListener>& listener);
    const std::vector<std::shared_ptr<EventListener>>& getEventListeners() const { return listeners_; }

    // ---- lifecycle ----
    bool isRunning() const { return running_; }
    virtual void onEnter();  // the node joined the running (or incoming) scene
    virtual void onExit();

    // ---- engine internals (used by the renderer, the frame loop and the automation dump) ----
    // Draws this node's own content with the given world transform. Default: nothing.
    virtual void drawSelf(Renderer& r, const Affine& world);
    // Draws the node and its children (visible ones), in z-order. Overridden by clipping nodes.
    virtual void visit(Renderer& r, const Affine& parentWorld);
    // Steps actions and schedules by dt seconds of game time (not children).
    void stepTime(double dt);
    void stepSchedules(double dt);
    void stepActions(double dt);
    // True while an action of this node is being stepped and the node's actions were stopped, or the node left
    // the running scene, during that step.
    bool actionHalted() const;
    // Stops every action, schedule and listener of this node and its descendants (a discarded scene).
    void releaseTree();
    virtual const char* typeName() const { return "Node"; }
    virtual std::string imageName() const { return {}; }  // the image file shown, or empty
    virtual void dumpExtra(nlohmann::json& out) const;   // type-specific fields for the automation dump
    void sortChildrenIfNeeded() const;  // restores draw order after z-order changes

protected:
    Vec2 position_;
    Vec2 anchor_{0, 0};
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    int opacity_ = 255;
    Color3B color_;
    bool visible_ = true, flipX_ = false;
    int z_ = 0;
    int tag_ = -1;
    std::string name_;
    Size contentSize_;
    BlendFunc blend_ = BlendFunc::Normal;

private:
    friend class Engine;
    struct RunningAction;
    struct Schedule;
    void setRunning(bool running);
    Node* parent_ = nullptr;
    mutable std::vector<NodePtr> children_;
    mutable bool childrenDirty_ = false;
    unsigned arrival_ = 0;  // order of adding, for stable z sorting
    unsigned nextArrival_ = 0;
    std::vector<std::unique_ptr<RunningAction>> actions_;
    std::vector<std::unique_ptr<Schedule>> schedules_;
    std::vector<std::shared_ptr<EventListener>> listeners_;
    bool running_ = false;
    RunningAction* current_ = nullptr;  // the action being stepped
    int steppingActions_ = 0, steppingSchedules_ = 0;
    void sweepActions();
    void sweepSchedules();
};

// A textured quad. Sprites are anchored at their centre by default.
class Sprite : public Node {
public:
    // A sprite showing the image file. A missing or unreadable file gives a sprite that draws nothing, of the
    // size the pack's index records for the picture (0 x 0 when it records none), and an "asset.missing" trace
    // event; never null.
    static std::shared_ptr<Sprite> create(const std::string& file);
    static std::shared_ptr<Sprite> create();  // empty
    Sprite();
    // Changes the image by file name; the content size follows the new image. Missing: becomes empty.
    void setTexture(const std::string& file);
    const std::string& getTextureName() const { return file_; }
    const std::shared_ptr<Texture>& getTexture() const { return texture_; }
    void drawSelf(Renderer& r, const Affine& world) override;
    const char* typeName() const override { return "Sprite"; }
    std::string imageName() const override { return file_; }

protected:
    std::string file_;
    std::shared_ptr<Texture> texture_;
};

// A plain container node, used for overlays such as the settings panel.
class Layer : public Node {
public:
    static std::shared_ptr<Layer> create();
    Layer();
    const char* typeName() const override { return "Layer"; }
};

// The root of one screen. Exactly one scene runs at a time (two during a fade).
class Scene : public Node {
public:
    static std::shared_ptr<Scene> create();
    Scene();
    // The class name the game gives the scene ("Loading", "Juice_S1"); shown in traces and dumps.
    virtual std::string sceneName() const { return "Scene"; }
    const char* typeName() const override { return "Scene"; }
};

using SpritePtr = std::shared_ptr<Sprite>;
using LayerPtr = std::shared_ptr<Layer>;
using ScenePtr = std::shared_ptr<Scene>;

}  // namespace eng
