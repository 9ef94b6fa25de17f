/*
 * Runs a scene-graph game frame by frame: tick moves the clock, hands queued input to listeners,
 * steps the nodes and then applies a requested scene change, and the drawing methods show the
 * result. Game code runs in the middle of these steps, so replaceScene only records its request,
 * and discarded scenes wait in retired_ until the end of the tick. At most two scenes are live,
 * outgoing_ and running_; a set outgoing_ is what marks a fade. A touch stays tied to the
 * listeners that claimed it from its first event to its last.
 */
#include "Engine.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "Audio.h"
#include "ParticleEffect.h"
#include "ProgressIndicator.h"
#include "RenderTarget.h"
#include "Renderer.h"
#include "Trace.h"

namespace eng {
using json = nlohmann::json;

namespace {
// Slack in seconds for ending a fade. A fade of 0.1f widens to 0.1000000015, so six frames of 1/60
// s fall just short of it; without the slack the fade would last a seventh frame.
constexpr double kEps = 1e-6;

nlohmann::json roundTo4(float v) { return std::round(double(v) * 1e4) / 1e4; }

// Asked right before each handler call, because an earlier handler of the same event may have
// disabled the listener or taken its node out of the scene.
bool listenerLive(const EventListener& l) { return l.enabled && l.owner && l.owner->isRunning(); }
}  // namespace

// A finger being tracked from "began" to "ended": who claimed it and whether it was swallowed.
struct Engine::ActiveTouch {
    Touch touch;
    // Weak, so a held finger does not keep a listener alive; one that has gone is skipped when the
    // next event arrives.
    std::vector<std::weak_ptr<TouchListenerOneByOne>> claimers;
    // Once set, the all-at-once listeners hear nothing of this touch, its moves, end and cancel
    // included.
    bool swallowed = false;
};

Engine& Engine::get() {
    // Never destroyed: nodes, textures and sounds may still be released by static objects at exit.
    static Engine* engine = new Engine();
    return *engine;
}

// A fixed seed makes each run draw the same numbers until seedRandom is called; reset seeds with
// the same value.
Engine::Engine() : rng_(1) {}

void Engine::reset() {
    touches_.clear();
    lostLifts_.clear();
    stepping_ = nullptr;
    input_.clear();
    hasPending_ = false;
    pendingFade_ = 0;
    // The members are emptied before any tree is released, so code reached from there finds no
    // running, outgoing or pending scene.
    std::vector<ScenePtr> scenes{std::move(pending_), std::move(outgoing_), std::move(running_)};
    for (auto& s : scenes)
        if (s) s->releaseTree();
    // Quietly: no enter/exit handlers run while the engine starts over.
    std::vector<Node*> stack;
    for (auto& s : scenes)
        if (s) stack.push_back(s.get());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        // Cleared by hand, since setRunning(false) is the path discardScene takes and would not be
        // quiet. An explicit stack visits the whole tree.
        n->running_ = false;
        for (auto& c : n->children_) stack.push_back(c.get());
    }
    scenes.clear();
    late_.clear();
    {
        // Moved to a local first: a destructor that calls retireNode then appends to retired_, not
        // to the vector being destroyed. What arrives that way is dropped just below.
        std::vector<NodePtr> old;
        old.swap(retired_);
    }
    retired_.clear();
    textures_.clear();
    trace().clear();
    design_ = kDesignSize;
    frameInterval_ = 1.0 / 60.0;
    loopRunning_ = true;
    // Tests the pointer and does not call audio(), which would create the audio object just to
    // reset it.
    if (audio_) {
        audio_->resume();
        audio_->forgetPlayState();
    }
    ended_ = false;
    inputEnabled_ = true;
    time_ = 0;
    frame_ = 0;
    timeBase_ = 0;
    framesAtInterval_ = 0;
    fadeStart_ = fadeLength_ = fadeElapsed_ = 0;
    updating_ = false;
    sceneDiscarded_ = false;
    dumpGlobals_ = nullptr;
    focus_.reset();
    rng_.seed(1);
}

// ---------------------------------------------------------------- scenes

void Engine::runWithScene(const ScenePtr& scene) {
    if (!scene) return;
    // Moving into the by-value parameter empties running_ before the scene is stopped, so code run
    // by that stop sees no running scene.
    if (running_ && running_ != scene) discardScene(std::move(running_));
    if (outgoing_) discardScene(std::move(outgoing_));
    running_ = scene;
    startScene(scene);
    trace().event("scene.run", {{"scene", scene->sceneName()}});
}

// Only records the request, and the last one in a frame wins. Asking for the scene that already
// runs therefore calls off an earlier request, because applyPendingScene ignores it.
void Engine::replaceScene(const ScenePtr& scene, float fade) {
    if (!scene) return;
    trace().event("scene.replace", {{"scene", scene->sceneName()}, {"fade", fade}});
    // Asked twice in one frame: the earlier scene never runs; drop what it holds.
    if (hasPending_ && pending_ && pending_ != scene && pending_ != running_) pending_->releaseTree();
    pending_ = scene;
    // A negative fade counts as 0, a change without a fade.
    pendingFade_ = std::max(0.0f, fade);
    hasPending_ = true;
    // The rest of what the scene asking runs in this frame is already the leaving scene's.
    if (stepping_) quietIfLeaving(stepping_);
}

// A scene is leaving while it fades out, and also from the moment another scene is pending in its
// place, before anything has been switched.
bool Engine::isLeaving(const Scene* s) const {
    if (!s) return false;
    if (s == outgoing_.get()) return true;
    return hasPending_ && pending_ && s == running_.get() && pending_ != running_;
}

// Quiet is one switch for all sound, so it has to be set again each time a different scene's code
// is about to run.
void Engine::quietIfLeaving(const Scene* s) { audio().setQuiet(isLeaving(s)); }

Scene* Engine::getRunningScene() const { return running_.get(); }
Scene* Engine::getOutgoingScene() const { return outgoing_.get(); }
bool Engine::isFading() const { return outgoing_ != nullptr; }

float Engine::fadeProgress() const {
    // The length check also keeps the division below from dividing by zero.
    if (!outgoing_ || fadeLength_ <= 0) return 0;
    return float(std::clamp(fadeElapsed_ / fadeLength_, 0.0, 1.0));
}

void Engine::startScene(const ScenePtr& s) { s->setRunning(true); }

// Stops the scene before releasing its tree, then parks it in retired_. The caller may be running
// inside that scene, so its memory must last until the tick ends.
void Engine::discardScene(ScenePtr s) {
    if (!s) return;
    sceneDiscarded_ = true;
    s->setRunning(false);
    s->releaseTree();
    retired_.push_back(std::move(s));
}

void Engine::applyPendingScene() {
    if (!hasPending_) return;
    // The request is taken before any scene code runs, so a replaceScene made while the new scene
    // starts is kept and applied in the next frame.
    hasPending_ = false;
    ScenePtr next = std::move(pending_);
    float fade = pendingFade_;
    if (!next || next == running_) return;
    // With nothing to fade from, the fade time is ignored.
    if (!running_) {
        running_ = next;
        startScene(next);
        trace().event("scene.run", {{"scene", next->sceneName()}});
        return;
    }
    if (outgoing_ && next == outgoing_) {
        // Back to the scene that was fading out: the fade is called off.
        discardScene(std::move(running_));
        // This scene never stopped running while it faded, so it is not started again.
        running_ = std::move(outgoing_);
        fadeLength_ = fadeElapsed_ = 0;
        trace().event("scene.run", {{"scene", running_->sceneName()}});
        return;
    }
    if (outgoing_) {
        // Asked during a fade: the new scene takes the incoming one's place.
        discardScene(std::move(running_));
        // The outgoing scene stays as it is. Progress returns to 0, so a request made at 0.6
        // brings the outgoing scene back on screen without a veil.
        running_ = next;
        startScene(next);
        if (fade > 0) {
            fadeStart_ = time_;
            fadeLength_ = fade;
            fadeElapsed_ = 0;
        } else {
            // No fade was asked for, so the one under way ends now and the outgoing scene goes
            // too.
            finishFade();
        }
        return;
    }
    if (fade > 0) {
        // Must come before running_ changes: cancelTouch looks for the all-at-once listeners in
        // running_, and they have to be those of the leaving scene.
        cancelTouches();
        outgoing_ = std::move(running_);
        running_ = next;
        startScene(next);
        fadeStart_ = time_;
        fadeLength_ = fade;
        fadeElapsed_ = 0;
        return;
    }
    touches_.clear();
    discardScene(std::move(running_));
    running_ = next;
    startScene(next);
    trace().event("scene.run", {{"scene", next->sceneName()}});
}

// For a scene that faded in, "scene.run" is traced here, when the fade is over, and not when the
// scene was started.
void Engine::finishFade() {
    discardScene(std::move(outgoing_));
    fadeLength_ = fadeElapsed_ = 0;
    if (running_) trace().event("scene.run", {{"scene", running_->sceneName()}});
}

// ---------------------------------------------------------------- display, loop, input switches

void Engine::setDesignResolution(float width, float height, ResolutionPolicy) { design_ = {width, height}; }

void Engine::setFrameInterval(double seconds) {
    if (seconds <= 0) return;
    // Moves the base to the present, so the new interval counts only for later frames. After 60
    // frames at 1/60 s, a change to 1/30 s gives 1.033 next; without the new base it would give
    // 61/30, about 2.033.
    timeBase_ = time_;
    framesAtInterval_ = 0;
    frameInterval_ = seconds;
}

void Engine::stopLoop() {
    loopRunning_ = false;
    audio().suspend();  // an app in the background is silent
    trace().event("loop.stop");
}

void Engine::startLoop() {
    loopRunning_ = true;
    audio().resume();
    trace().event("loop.start");
}

void Engine::end() {
    // Only a flag: tick does not look at it, so the host has to ask hasEnded.
    ended_ = true;
    trace().event("app.exit");
}

void Engine::setInputEnabled(bool enabled) {
    // Events already queued are not removed. tick checks the flag for each one, so a handler that
    // disables input also drops the rest of the queue.
    inputEnabled_ = enabled;
    trace().event("input", {{"enabled", enabled}});
}

void Engine::queueInput(const InputEvent& e) { input_.push_back(e); }

bool Engine::isTouchDown(int id) const {
    return std::any_of(touches_.begin(), touches_.end(), [id](const auto& t) { return t->touch.id == id; });
}

Node* Engine::getInputFocus() const {
    auto n = focus_.lock();
    // A focus node in a scene that is not the running one has no effect, so it cannot block the
    // next scene's input. focus_ is kept and counts again if the node returns to the running
    // scene.
    if (!n || !n->isRunning() || !running_ || n->getScene() != running_.get()) return nullptr;
    return n.get();
}

// ---------------------------------------------------------------- the frame

void Engine::collectNodes(Node* n) {
    // Sorted before the visit, so nodes are stepped parent first and then children in their sorted
    // order.
    n->sortChildrenIfNeeded();
    order_.push_back(n);
    for (auto& c : n->children_) collectNodes(c.get());
}

void Engine::noteLateAction(Node* n) {
    auto w = n->weak_from_this();
    // Expired means no shared pointer owns the node yet, as inside its constructor; such a node
    // cannot be tracked and is skipped.
    if (!w.expired()) late_.push_back(std::move(w));
}

void Engine::stepScene(Scene* s, double dt) {
    if (!s) return;
    stepping_ = s;
    quietIfLeaving(s);
    // The tree is listed before stepping, so handlers can add and remove nodes freely. A node
    // added during the pass is not in the list and gets its first stepTime in the next frame.
    order_.clear();
    collectNodes(s);
    // Nodes removed on the way stay alive until the end of the frame (retired), so the pointers hold.
    for (size_t i = 0; i < order_.size(); ++i) {
        Node* n = order_[i];
        // Skips nodes that an earlier node in this pass took out of the running tree.
        if (n->running_) n->stepTime(dt);
    }
}

void Engine::tick() {
    // Game time stands still while the loop is stopped, but queueInput still collects; those
    // events are handled in the first tick after startLoop.
    if (!loopRunning_) return;
    ++frame_;
    ++framesAtInterval_;
    time_ = timeBase_ + double(framesAtInterval_) * frameInterval_;
    const double dt = frameInterval_;

    // Input.
    if (inputEnabled_ && !lostLifts_.empty()) cancelLostLifts();
    while (!input_.empty()) {
        // Copied and removed before it is handled, so a handler may call queueInput; what it adds
        // is handled in this same loop.
        InputEvent e = input_.front();
        input_.pop_front();
        if (!inputEnabled_ && !isFading() && (e.kind == InputEvent::TouchUp || e.kind == InputEvent::TouchCancel)) {
            // Remembered, to be cancelled when input comes back.
            for (auto& t : touches_)
                if (t->touch.id == e.id) {
                    lostLifts_.push_back(t);
                    std::erase(touches_, t);
                    // The erase has invalidated this loop's iterators, so it must be left at once.
                    break;
                }
        }
        if (!inputEnabled_ || isFading() || !running_) continue;
        // Set for each event, because the handler of the one before may have asked for a scene
        // change, which makes the running scene quiet.
        stepping_ = running_.get();
        quietIfLeaving(stepping_);
        dispatch(e);
    }

    // Schedules and actions, the outgoing scene first.
    updating_ = true;
    // These copies keep both scenes alive and fix which ones are stepped, even if a handler
    // changes running_.
    ScenePtr out = outgoing_, in = running_;
    stepScene(out.get(), dt);
    stepScene(in.get(), dt);
    // Actions run on nodes that had already been stepped (or were not in the tree yet) make their first step.
    for (int round = 0; round < 100 && !late_.empty(); ++round) {
        // Each round takes the whole batch; actions started during it collect in the emptied late_
        // for the next round. Stepping by 0 starts an action without using up any of its time.
        std::vector<std::weak_ptr<Node>> late;
        late.swap(late_);
        for (auto& w : late)
            if (auto n = w.lock())
                if (n->running_) n->stepActions(0);
    }
    // A chain in which each first step starts another action is cut after 100 rounds, and what is
    // left is dropped here.
    late_.clear();
    updating_ = false;
    stepping_ = nullptr;
    // Lifted before the scene change, so that sounds the incoming scene starts on entering are
    // heard.
    audio().setQuiet(false);

    // Scene changes, then the end of the fade.
    applyPendingScene();
    if (outgoing_) {
        // Measured from the start time, so it is 0 in the frame the fade begins; a 0.5 s fade at
        // 1/60 s ends 30 frames later.
        fadeElapsed_ = time_ - fadeStart_;
        if (fadeElapsed_ >= fadeLength_ - kEps) finishFade();
    }

    std::vector<NodePtr> retired;
    // Nodes retired by the destructors that run here stay in retired_ until the next tick.
    retired.swap(retired_);
    retired.clear();
}

namespace {

void collectPictures(const Node* n, const Affine& parentWorld, const Rect* near,
                     std::vector<std::shared_ptr<Texture>>& pictures, std::vector<RenderTarget*>* targets) {
    const Affine world = parentWorld * n->nodeToParentTransform();
    // Each picture is listed once, in the order first met; callers may pass a list that already
    // holds entries.
    auto add = [&](const std::shared_ptr<Texture>& t) {
        if (t && std::find(pictures.begin(), pictures.end(), t) == pictures.end()) pictures.push_back(t);
    };
    auto reaches = [&]() {
        if (!near) return true;
        const Size cs = n->getContentSize();
        return world.applyToRect({0, 0, cs.width, cs.height}).intersectsRect(*near);
    };
    if (auto* e = dynamic_cast<const ParticleEffect*>(n); e && e->texture() && !e->texture()->file.empty()) {
        // Looked up in the texture cache by file name, and not tested against the rectangle, since
        // particles fly outside their node's box.
        add(services::textures().get(e->texture()->file));
    } else if (auto* s = dynamic_cast<const Sprite*>(n)) {
        if (reaches()) add(s->getTexture());
    } else if (auto* p = dynamic_cast<const ProgressIndicator*>(n)) {
        if (p->getSprite() && reaches()) add(p->getSprite()->getTexture());
    } else if (auto* rt = dynamic_cast<const RenderTarget*>(n); rt && targets) {
        targets->push_back(const_cast<RenderTarget*>(rt));
    }
    // Children are visited even when the parent is out of reach, because they can lie outside its
    // box.
    for (const NodePtr& c : n->getChildren()) collectPictures(c.get(), world, near, pictures, targets);
}

}  // namespace

void Engine::picturesOf(const Scene* s, const Rect* near, std::vector<std::shared_ptr<Texture>>& pictures,
                        std::vector<RenderTarget*>* targets) {
    if (s) collectPictures(s, Affine{}, near, pictures, targets);
}

bool Engine::takeSceneGone() {
    const bool gone = sceneDiscarded_;
    // Reading clears the flag, so several discards between two calls are reported once.
    sceneDiscarded_ = false;
    return gone;
}

namespace {

// The last picture in drawing order that covers the whole design area with opaque pixels (a full-screen
// background): everything drawn before it, the clear included, cannot be seen. Only plain sprites count, drawn
// unrotated at full opacity and colour with normal blending, outside anything that clips or draws its
// children its own way.
const Node* findCover(const Node* n, const Affine& parentWorld, Size design, const Node* found) {
    // An invisible node hides its whole subtree, so nothing below it can cover.
    if (!n->isVisible()) return found;
    const Affine world = parentWorld * n->nodeToParentTransform();
    const std::string type = n->typeName();
    if (type != "Node" && type != "Sprite" && type != "Layer" && type != "Scene") return found;
    n->sortChildrenIfNeeded();
    const auto& kids = n->getChildren();
    size_t i = 0;
    // Follows drawing order: children with negative z, the node itself, then the others. Each
    // later match replaces the earlier one, so the last one drawn wins.
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) found = findCover(kids[i].get(), world, design, found);
    // The exact type is checked as well, since a class derived from Sprite may report the same
    // type name but draw differently.
    if (type == "Sprite" && typeid(*n) == typeid(Sprite)) {
        const auto& tex = static_cast<const Sprite*>(n)->getTexture();
        const Size cs = n->getContentSize();
        if (tex && tex->opaque == 1 && n->getOpacity() == 255 && n->getColor() == Color3B{} &&
            n->getBlendFunc() == BlendFunc::Normal && world.b == 0 && world.c == 0) {
            // With b and c at 0 there is no rotation or skew, so this box is exactly the area the
            // picture fills and not just its bounds.
            const Rect box = world.applyToRect({0, 0, cs.width, cs.height});
            // Allows for float rounding at the edges: with a design 1000 wide, a box ending at
            // 999.995 still covers it, one ending at 999.9 does not.
            constexpr float kSlack = 0.01f;
            if (box.minX() <= kSlack && box.minY() <= kSlack && box.maxX() >= design.width - kSlack &&
                box.maxY() >= design.height - kSlack)
                found = n;
        }
    }
    for (; i < kids.size(); ++i) found = findCover(kids[i].get(), world, design, found);
    return found;
}

}  // namespace

void Engine::drawFrame(Renderer& r, Color4B background) {
    Scene* shown = running_.get();
    // Must pick the same scene as draw does, or the cover would be a node that is never visited.
    if (outgoing_) shown = fadeProgress() < 0.5f ? outgoing_.get() : running_.get();
    const Node* cover = shown ? findCover(shown, Affine{}, design_, nullptr) : nullptr;
    if (!cover) r.clear(background);
    r.coverFrom(cover);
    draw(r);
    // The cover points into the tree as it is in this frame, and a later direct call to draw must
    // not use it.
    r.coverFrom(nullptr);
}

void Engine::draw(Renderer& r) {
    Affine identity;
    if (outgoing_) {
        float p = fadeProgress();
        // Through black: the old scene darkens in the first half, the new one clears in the second.
        Scene* shown = p < 0.5f ? outgoing_.get() : running_.get();
        // At progress 0.25 the old scene has a veil of 0.5 (alpha 128), at 0.5 the new one is
        // fully black, and at 0.75 the veil is back to 0.5. The scenes swap while nothing can be
        // seen.
        float veil = p < 0.5f ? p * 2 : (1 - p) * 2;
        if (shown) shown->visit(r, identity);
        r.fillRect({0, 0, design_.width, design_.height},
                   {0, 0, 0, uint8_t(std::lround(std::clamp(veil, 0.0f, 1.0f) * 255))});
        return;
    }
    if (running_) running_->visit(r, identity);
}

// ---------------------------------------------------------------- input dispatch

namespace {

// Listeners of a scene in priority order: the node drawn last is asked first.
void collectListeners(Node* n, std::vector<std::pair<Node*, std::shared_ptr<EventListener>>>& out) {
    auto& kids = n->getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) collectListeners(kids[i].get(), out);
    // The copied shared pointer keeps the listener alive through the dispatch, even if a handler
    // removes it from its node.
    for (auto& l : n->getEventListeners()) out.emplace_back(n, l);
    for (; i < kids.size(); ++i) collectListeners(kids[i].get(), out);
}

}  // namespace

void Engine::cancelTouch(ActiveTouch& at) {
    for (auto& w : at.claimers)
        if (auto l = w.lock())
            if (listenerLive(*l) && l->onTouchCancelled) {
                Event ev;
                l->onTouchCancelled(&at.touch, &ev);
            }
    // A swallowed touch was never shown to the all-at-once listeners, so they get no cancel for it
    // either.
    if (!at.swallowed && running_) {
        std::vector<std::pair<Node*, std::shared_ptr<EventListener>>> all;
        collectListeners(running_.get(), all);
        std::vector<Touch*> list{&at.touch};
        for (auto& [node, l] : all)
            if (auto* a = dynamic_cast<TouchListenerAllAtOnce*>(l.get()))
                if (listenerLive(*a) && a->onTouchesCancelled) {
                    Event ev;
                    a->onTouchesCancelled(list, &ev);
                }
    }
}

void Engine::cancelTouches() {
    std::vector<std::shared_ptr<ActiveTouch>> touches;
    // Taken out first, so isTouchDown is already false for these fingers while the cancel handlers
    // run.
    touches.swap(touches_);
    // The fade is starting: whoever hears of the cancel belongs to the leaving scene, which starts no sound.
    audio().setQuiet(true);
    for (auto& at : touches) cancelTouch(*at);
    audio().setQuiet(false);
    touches_.clear();
}

// tick calls this ahead of the queued events, so the cancel of an old touch comes before a new
// touch with the same finger id.
void Engine::cancelLostLifts() {
    std::vector<std::shared_ptr<ActiveTouch>> lost;
    lost.swap(lostLifts_);
    // During a fade those fingers were the outgoing scene's, which is quiet.
    stepping_ = isFading() ? outgoing_.get() : running_.get();
    quietIfLeaving(stepping_);
    for (auto& at : lost) cancelTouch(*at);
}

void Engine::dispatch(const InputEvent& e) {
    std::vector<std::pair<Node*, std::shared_ptr<EventListener>>> all;
    Node* focus = getInputFocus();
    collectListeners(focus ? focus : running_.get(), all);
    std::reverse(all.begin(), all.end());
    // A node's own listeners keep the order they were added in.
    for (size_t i = 0; i < all.size();) {
        size_t j = i;
        while (j < all.size() && all[j].first == all[i].first) ++j;
        // If node A has listeners a1, a2 and B, drawn later, has b1, b2, the full reverse gives b2
        // b1 a2 a1; reversing each node's run gives b1 b2 a1 a2. A node's listeners stand
        // together, so one run per node is enough.
        std::reverse(all.begin() + long(i), all.begin() + long(j));
        i = j;
    }

    if (e.kind == InputEvent::KeyDown || e.kind == InputEvent::KeyUp) {
        // Keys are not claimed or swallowed: each live key listener in the list hears them.
        for (auto& [node, l] : all) {
            auto* k = dynamic_cast<KeyListener*>(l.get());
            if (!k || !listenerLive(*k)) continue;
            Event ev;
            if (e.kind == InputEvent::KeyDown && k->onKeyPressed) k->onKeyPressed(e.id, &ev);
            if (e.kind == InputEvent::KeyUp && k->onKeyReleased) k->onKeyReleased(e.id, &ev);
        }
        return;
    }

    // Goes by the listeners collected for this event, so unlike claimers, they can differ between
    // a touch's start and its end. The list passed on holds a single touch.
    auto allAtOnce = [&](ActiveTouch& at, InputEvent::Kind kind) {
        if (at.swallowed) return;
        std::vector<Touch*> list{&at.touch};
        for (auto& [node, l] : all) {
            auto* a = dynamic_cast<TouchListenerAllAtOnce*>(l.get());
            if (!a || !listenerLive(*a)) continue;
            Event ev;
            switch (kind) {
                case InputEvent::TouchDown:
                    if (a->onTouchesBegan) a->onTouchesBegan(list, &ev);
                    break;
                case InputEvent::TouchMove:
                    if (a->onTouchesMoved) a->onTouchesMoved(list, &ev);
                    break;
                case InputEvent::TouchUp:
                    if (a->onTouchesEnded) a->onTouchesEnded(list, &ev);
                    break;
                default:
                    if (a->onTouchesCancelled) a->onTouchesCancelled(list, &ev);
                    break;
            }
        }
    };

    auto find = [&](int id) -> std::shared_ptr<ActiveTouch> {
        for (auto& t : touches_)
            if (t->touch.id == id) return t;
        return nullptr;
    };
    auto forget = [&](const std::shared_ptr<ActiveTouch>& at) { std::erase(touches_, at); };

    if (e.kind == InputEvent::TouchDown) {
        // A finger that goes down again without having been lifted: the old touch is cancelled first.
        if (auto old = find(e.id)) {
            forget(old);
            for (auto& w : old->claimers)
                if (auto l = w.lock())
                    if (listenerLive(*l) && l->onTouchCancelled) {
                        Event ev;
                        l->onTouchCancelled(&old->touch, &ev);
                    }
            // The old touch still carries its last known position, not that of the new press.
            allAtOnce(*old, InputEvent::TouchCancel);
        }
        auto at = std::make_shared<ActiveTouch>();
        at->touch.id = e.id;
        at->touch.location = at->touch.previous = at->touch.start = e.location;
        // Added before the handlers run, so isTouchDown is true inside onTouchBegan.
        touches_.push_back(at);
        for (auto& [node, l] : all) {
            auto* o = dynamic_cast<TouchListenerOneByOne*>(l.get());
            if (!o || !listenerLive(*o) || !o->onTouchBegan) continue;
            Event ev;
            if (o->onTouchBegan(&at->touch, &ev)) {
                at->claimers.push_back(std::static_pointer_cast<TouchListenerOneByOne>(l));
                // A listener that claims without swallowing lets the next ones be asked too, so a
                // touch can have several claimers. Swallowing ends the search, but earlier
                // claimers keep the touch.
                if (o->swallowTouches) {
                    at->swallowed = true;
                    break;
                }
            }
        }
        // Comes after the claims, because they decide whether the touch is swallowed.
        allAtOnce(*at, InputEvent::TouchDown);
        return;
    }

    auto at = find(e.id);
    if (!at) return;  // a finger nobody saw begin
    // Moves the last position back first, so handlers can take the step: from x 10 to x 14,
    // previous is 10 and location 14.
    at->touch.previous = at->touch.location;
    at->touch.location = e.location;
    // On a lift or cancel the touch is forgotten before its handlers run, so they already see the
    // finger as up; the local pointer keeps the touch itself alive.
    if (e.kind != InputEvent::TouchMove) forget(at);
    std::vector<std::weak_ptr<TouchListenerOneByOne>> claimers = at->claimers;
    for (auto& w : claimers) {
        auto l = w.lock();
        if (!l || !listenerLive(*l)) continue;
        Event ev;
        if (e.kind == InputEvent::TouchMove && l->onTouchMoved) l->onTouchMoved(&at->touch, &ev);
        if (e.kind == InputEvent::TouchUp && l->onTouchEnded) l->onTouchEnded(&at->touch, &ev);
        if (e.kind == InputEvent::TouchCancel && l->onTouchCancelled) l->onTouchCancelled(&at->touch, &ev);
    }
    allAtOnce(*at, e.kind);
}

// ---------------------------------------------------------------- services

Audio& Engine::audio() {
    // Created on first use, at the latest in the first tick that runs, which sets the quiet
    // switch.
    if (!audio_) audio_ = std::make_unique<Audio>();
    return *audio_;
}

Trace& Engine::trace() { return services::trace(); }

std::string Engine::assetPath(const std::string& file) const { return services::assets().path(file); }

int Engine::randomInt(int a, int b) {
    // The distribution requires a <= b, so reversed bounds are swapped: (5, 1) draws from 1 to 5.
    if (a > b) std::swap(a, b);
    return std::uniform_int_distribution<int>(a, b)(rng_);
}

nlohmann::json Engine::dumpNode(const Node& n) {
    json o = json::object();
    o["name"] = n.getName();
    o["type"] = n.typeName();
    std::string image = n.imageName();
    o["image"] = image.empty() ? json(nullptr) : json(image);
    o["x"] = roundTo4(n.getPositionX());
    o["y"] = roundTo4(n.getPositionY());
    Rect b = n.getWorldBoundingBox();
    // Written as an array: x, y, width, height.
    o["bbox"] = {roundTo4(b.origin.x), roundTo4(b.origin.y), roundTo4(b.size.width), roundTo4(b.size.height)};
    o["opacity"] = n.getOpacity();
    o["visible"] = n.isVisible();
    o["z"] = n.getLocalZOrder();
    o["scaleX"] = roundTo4(n.getScaleX());
    o["scaleY"] = roundTo4(n.getScaleY());
    o["rotation"] = roundTo4(n.getRotation());
    o["actions"] = n.getNumberOfRunningActions();
    // Lets the node's type add its own fields; "children" is set afterwards, so it cannot be
    // overwritten from there.
    n.dumpExtra(o);
    json kids = json::array();
    for (auto& c : n.getChildren()) kids.push_back(dumpNode(*c));
    o["children"] = std::move(kids);
    return o;
}

nlohmann::json Engine::dump() const {
    json o = json::object();
    // Not done with roundTo4, whose float parameter is too coarse for long runs: near 20000 s
    // neighbouring floats are about 0.002 apart.
    o["t"] = std::round(time_ * 1e4) / 1e4;
    o["scene"] = running_ ? json(running_->sceneName()) : json(nullptr);
    o["globals"] = dumpGlobals_ ? dumpGlobals_() : json::object();
    // During a fade this is the incoming scene; the outgoing one is not dumped.
    o["root"] = running_ ? dumpNode(*running_) : json(nullptr);
    return o;
}

}  // namespace eng
