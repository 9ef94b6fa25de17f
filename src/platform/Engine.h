// The engine: the running scene, scene replacement with fades, the frame loop, game time, input dispatch and
// the shared services (textures, audio, trace, random numbers).
//
// Frame order (one frame = one frame interval of game time, 1/60 s):
//   1. game time advances by the frame interval;
//   2. queued input is dispatched (touches, keys); while input is disabled or a fade runs it is dropped. When a
//      fade starts, touches claimed before it are cancelled (onTouchCancelled) and forgotten; a replacement
//      without a fade forgets them. A finger lifted while input is disabled is cancelled once input is enabled
//      again, so that nothing that followed it waits for a lift that never comes;
//   3. schedules, then actions, of every running node in tree order (outgoing scene first during a fade);
//   4. scene replacement requests made in this frame take effect; nodes removed this frame are released;
//   From the moment a scene is asked to be replaced until it is gone, the sound effects its own code starts
//   (its touch handlers, schedules and actions) are not played (Audio::setQuiet); the incoming scene's are.
//   5. the frame is drawn.
// While the frame loop is stopped (app in the background) nothing of 1..5 happens.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Geometry.h"
#include "Input.h"
#include "Node.h"
#include "Services.h"
#include "Texture.h"

namespace eng {

class Audio;
class Trace;
class Renderer;

enum class ResolutionPolicy { ExactFit };

// A raw input event, as the window or the automation script delivers it.
struct InputEvent {
    enum Kind { TouchDown, TouchMove, TouchUp, TouchCancel, KeyDown, KeyUp } kind;
    int id = 0;      // finger id or key code
    Vec2 location;   // design space
};

class Engine {
public:
    static Engine& get();
    // Starts over (used between tests): drops every scene with its nodes, actions and schedules, queued input
    // and tracked touches, cached textures and the trace's memory; input enabled, loop running, time and frame
    // 0, frame interval 1/60 s, random numbers reseeded. Enter/exit handlers do not run. Audio stays (resumed).
    void reset();

    // ---- scenes ----
    void runWithScene(const ScenePtr& scene);  // first scene: runs at once ("scene.run")
    // Replaces the running scene at the end of this frame; with fade > 0 the incoming scene runs from then
    // on, the outgoing one keeps running until the fade ends and is then destroyed. Traces "scene.replace".
    // A request during a fade replaces the incoming scene and restarts the fade.
    void replaceScene(const ScenePtr& scene, float fade = 0);
    Scene* getRunningScene() const;  // the incoming scene during a fade
    Scene* getOutgoingScene() const;
    bool isFading() const;
    float fadeProgress() const;  // 0..1 during a fade

    // ---- display ----
    void setDesignResolution(float width, float height, ResolutionPolicy policy);
    Size getDesignResolution() const { return design_; }
    Size getVisibleSize() const { return design_; }  // exact fit: the whole design area is visible
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    void setFrameInterval(double seconds);
    double getFrameInterval() const { return frameInterval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }

    // ---- frame loop ----
    void stopLoop();   // traces "loop.stop"; music and effects pause (Audio::suspend)
    void startLoop();  // traces "loop.start"; they carry on
    bool isLoopRunning() const { return loopRunning_; }
    void end();        // traces "app.exit"; the host leaves its loop after this frame
    bool hasEnded() const { return ended_; }

    // ---- input ----
    void setInputEnabled(bool enabled);  // traces "input" {enabled}
    bool isInputEnabled() const { return inputEnabled_; }
    void queueInput(const InputEvent& e);
    // Whether the finger is down as far as the running scene knows (seen to begin, not yet lifted or
    // cancelled).
    bool isTouchDown(int id) const;
    // While the focus node is part of the running scene, new touches and keys reach only the listeners of that
    // node and its descendants: an overlay that must be answered first. Touches claimed before it keep going
    // to their claimers, so a drag under it ends as it would have. Null (or a node that left the scene) lifts it.
    void setInputFocus(const NodePtr& node) { focus_ = node; }
    Node* getInputFocus() const;

    // ---- time ----
    double getTime() const { return time_; }   // game time of the current frame, seconds
    uint64_t getFrame() const { return frame_; }
    // Runs one frame (steps 1..4 above); the host draws afterwards.
    void tick();
    void draw(Renderer& r);
    // Whether a scene has been discarded (with its nodes) since the last call: the windowed host then lets go
    // of the pictures nothing shows any more, in the frame's spare time.
    bool takeSceneGone();
    // Whether the outgoing scene of the fade is still drawn: until the fade's midpoint, after which the veil
    // lifts on the incoming scene. False without a fade.
    bool outgoingShown() const { return outgoing_ && fadeProgress() < 0.5f; }
    // The pictures a scene's sprites, bars and particle effects use, and its render targets. With `near`, only
    // the pictures of nodes whose box reaches into that design-space rectangle, whatever their opacity or
    // visibility (they may show before long); particle effects' pictures always count.
    static void picturesOf(const Scene* s, const Rect* near, std::vector<std::shared_ptr<Texture>>& pictures,
                           std::vector<class RenderTarget*>* targets = nullptr);
    // Clears to `background` and draws the frame, leaving out what a full-screen opaque picture hides (the
    // clear included): what the window and screenshots show.
    void drawFrame(Renderer& r, Color4B background);

    // ---- services ----
    TextureCache& textures() { return textures_; }
    Audio& audio();
    Trace& trace();
    void setAssetsDir(const std::string& dir) { assetsDir_ = dir; }
    const std::string& assetsDir() const { return assetsDir_; }
    std::string assetPath(const std::string& file) const;
    Renderer* renderer() const { return renderer_; }
    void setRenderer(Renderer* r) { renderer_ = r; }

    // Random integer in [a, b], both included.
    int randomInt(int a, int b);
    void seedRandom(uint64_t seed) { rng_.seed(seed); }

    // Extra top-level fields for the automation dump ("globals").
    void setDumpGlobals(std::function<nlohmann::json()> fn) { dumpGlobals_ = std::move(fn); }
    nlohmann::json dump() const;  // {"t", "scene", "globals", "root"}
    static nlohmann::json dumpNode(const Node& n);

    // Internal: keeps a removed node alive until the end of the frame.
    void retireNode(NodePtr n) { retired_.push_back(std::move(n)); }
    // Internal: true during step 3 of a frame (schedules and actions).
    bool inUpdatePhase() const { return updating_; }
    // Internal: an action was run on this node during step 3 from outside its own actions; it gets its first
    // step later in the same step 3.
    void noteLateAction(Node* n);

private:
    struct ActiveTouch;
    Engine();
    void dispatch(const InputEvent& e);
    void startScene(const ScenePtr& s);
    void stepScene(Scene* s, double dt);
    void applyPendingScene();
    void finishFade();
    void discardScene(ScenePtr s);
    void cancelTouches();
    void cancelTouch(ActiveTouch& at);
    void cancelLostLifts();
    bool isLeaving(const Scene* s) const;
    void quietIfLeaving(const Scene* s);
    void collectNodes(Node* n);

    Size design_ = kDesignSize;
    // The clock, the asset folder, the textures and the trace live with the leaf services that read them.
    double& frameInterval_ = services::clock().interval;
    bool displayStats_ = false;
    bool loopRunning_ = true, ended_ = false, inputEnabled_ = true;
    double& time_ = services::clock().time;
    uint64_t& frame_ = services::clock().frame;
    ScenePtr running_, outgoing_, pending_;
    float pendingFade_ = 0;
    bool hasPending_ = false;
    double fadeStart_ = 0, fadeLength_ = 0;
    std::deque<InputEvent> input_;
    std::vector<std::shared_ptr<ActiveTouch>> touches_;
    std::vector<std::shared_ptr<ActiveTouch>> lostLifts_;  // lifted while input was disabled
    const Scene* stepping_ = nullptr;  // the scene whose code runs now (input and step 3)
    std::vector<NodePtr> retired_;
    TextureCache& textures_ = services::textures();
    std::string& assetsDir_ = services::assets().dir;
    Renderer* renderer_ = nullptr;
    std::mt19937_64 rng_;
    std::function<nlohmann::json()> dumpGlobals_;
    std::weak_ptr<Node> focus_;
    std::unique_ptr<Audio> audio_;
    double fadeElapsed_ = 0;
    double timeBase_ = 0;          // game time when the frame interval was last set
    uint64_t framesAtInterval_ = 0;  // frames since then (time = base + frames * interval, without drift)
    bool updating_ = false;
    bool sceneDiscarded_ = false;  // see takeSceneGone
    std::vector<Node*> order_;                 // reused every frame: the running nodes in tree order
    std::vector<std::weak_ptr<Node>> late_;    // nodes given actions mid-update by others
};

// Opens a URL in the system browser (traces "url.open" {url}); the result is ignored.
void openURL(const std::string& url);
// printf-style formatting for asset names: format("Appri_%d.mp3", 3).
std::string format(const char* fmt, ...);

}  // namespace eng
