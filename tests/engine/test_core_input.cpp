// Touch and key dispatch: priority by the scene graph, claiming, swallowing, all-at-once listeners, several
// fingers, and handlers that tear down listeners mid-dispatch.
#include <memory>

#include "test_core_fixture.h"

using namespace eng;
using coretest::CoreTest;

namespace {

// Shared by a test's listeners, so the lines show the order between them as well as what each one
// heard. They hold it by reference, so no input may be sent once the log is gone.
struct Log {
    std::vector<std::string> lines;
    void add(const std::string& s) { lines.push_back(s); }
};

// A one-by-one listener that logs and claims when `claim` says so.
std::shared_ptr<TouchListenerOneByOne> listen(Node& n, Log& log, const std::string& tag, bool claim, bool swallow) {
    auto l = TouchListenerOneByOne::create();
    l->swallowTouches = swallow;
    // The tag is copied, as callers may pass a temporary that is gone before a touch arrives. The
    // returned value is the claim: after a refusal this listener hears no more of the finger. A
    // line reads like "mid.began0", with the finger's id at the end.
    l->onTouchBegan = [&log, tag, claim](Touch* t, Event*) {
        log.add(tag + ".began" + std::to_string(t->getId()));
        return claim;
    };
    l->onTouchMoved = [&log, tag](Touch* t, Event*) { log.add(tag + ".moved" + std::to_string(t->getId())); };
    l->onTouchEnded = [&log, tag](Touch* t, Event*) { log.add(tag + ".ended" + std::to_string(t->getId())); };
    l->onTouchCancelled = [&log, tag](Touch* t, Event*) { log.add(tag + ".cancelled" + std::to_string(t->getId())); };
    n.addEventListener(l);
    return l;
}

std::shared_ptr<TouchListenerAllAtOnce> listenAll(Node& n, Log& log, const std::string& tag) {
    auto l = TouchListenerAllAtOnce::create();
    // Makes the handler for one phase. It gets a list of touches and logs a line for each; `what`
    // may be kept as a pointer because it is given string literals.
    auto put = [&log, tag](const char* what) {
        return [&log, tag, what](const std::vector<Touch*>& ts, Event*) {
            for (auto* t : ts) log.add(tag + "." + what + std::to_string(t->getId()));
        };
    };
    l->onTouchesBegan = put("began");
    l->onTouchesMoved = put("moved");
    l->onTouchesEnded = put("ended");
    l->onTouchesCancelled = put("cancelled");
    n.addEventListener(l);
    return l;
}

// Runs a frame for each event, so that it is dispatched before the next is sent. The default point
// lies outside the 10 by 10 boxes: listeners are asked wherever the finger is, and testing the
// position is up to them.
void send(InputEvent::Kind k, int id, Vec2 at = {50, 50}) {
    Engine::get().queueInput({k, id, at});
    Engine::get().tick();
}

using Lines = std::vector<std::string>;

}  // namespace

using InputTest = CoreTest;

TEST_F(InputTest, NodesDrawnAboveAreAskedFirst) {
    Log log;
    auto low = box(0, 0, 10, 10, 1);
    auto high = box(0, 0, 10, 10, 5);
    auto sameZLater = box(0, 0, 10, 10, 1);
    auto behind = box(0, 0, 10, 10, -1);
    auto nested = Node::create();
    low->addChild(nested, 100);  // above its parent, but still below everything its parent is below
    auto under = Node::create();
    high->addChild(under, -3);  // behind its parent
    // None of them claims, so a single touch is offered to them all and the log gives the complete
    // order.
    for (auto [n, tag] : std::vector<std::pair<Node*, std::string>>{{low.get(), "low"}, {high.get(), "high"},
                                                                     {sameZLater.get(), "later"}, {behind.get(), "behind"},
                                                                     {nested.get(), "nested"}, {under.get(), "under"},
                                                                     {scene.get(), "scene"}})
        listen(*n, log, tag, false, false);
    send(InputEvent::TouchDown, 0);
    // At equal z the node added later lies above, so "later" comes before "low". The z of 100 only
    // lifts "nested" over its own parent, not over its parent's neighbours.
    EXPECT_EQ(log.lines, (Lines{"high.began0", "under.began0", "later.began0", "nested.began0", "low.began0",
                                "scene.began0", "behind.began0"}));  // the scene draws above what lies behind it
    // Raising a node changes its priority.
    log.lines.clear();
    low->setLocalZOrder(9);
    send(InputEvent::TouchDown, 1);
    // A child moves with its parent: 9 puts both above the node at 5, with "nested" still in front
    // of "low".
    EXPECT_EQ(log.lines[0], "nested.began1");
    EXPECT_EQ(log.lines[1], "low.began1");
}

TEST_F(InputTest, ClaimingAndSwallowing) {
    Log log;
    auto top = box(0, 0, 10, 10, 3);
    auto mid = box(0, 0, 10, 10, 2);
    auto bottom = box(0, 0, 10, 10, 1);
    auto topL = listen(*top, log, "top", false, true);   // declines: not swallowed
    listen(*mid, log, "mid", true, false);               // claims, lets it through
    auto bottomL = listen(*bottom, log, "bottom", true, true);  // claims and swallows
    listen(*scene, log, "scene", true, false);
    listenAll(*scene, log, "all");
    send(InputEvent::TouchDown, 0);
    send(InputEvent::TouchMove, 0);
    send(InputEvent::TouchUp, 0);
    // "top" declined, so its swallow flag has no effect and it gets no moves. "bottom" claimed and
    // swallowed, so the scene and the all-at-once listener hear nothing, not even the later moves.
    EXPECT_EQ(log.lines, (Lines{"top.began0", "mid.began0", "bottom.began0", "mid.moved0", "bottom.moved0",
                                "mid.ended0", "bottom.ended0"}));
    // Without the swallowing claim the touch goes on down to the scene and the all-at-once listener.
    log.lines.clear();
    bottomL->swallowTouches = false;
    // A disabled listener is not even asked, so its line for the beginning disappears as well.
    topL->enabled = false;
    send(InputEvent::TouchDown, 0);
    send(InputEvent::TouchMove, 0);
    // A cancel takes the place of the end and goes to the same claimers.
    send(InputEvent::TouchCancel, 0);
    EXPECT_EQ(log.lines, (Lines{"mid.began0", "bottom.began0", "scene.began0", "all.began0", "mid.moved0",
                                "bottom.moved0", "scene.moved0", "all.moved0", "mid.cancelled0", "bottom.cancelled0",
                                "scene.cancelled0", "all.cancelled0"}));
    // Moves and ends of a finger nobody saw begin go nowhere.
    log.lines.clear();
    send(InputEvent::TouchMove, 7);
    send(InputEvent::TouchUp, 7);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(InputTest, EachFingerGoesToTheListenersThatClaimedIt) {
    Log log;
    auto left = box(0, 0, 100, 100, 2);
    auto right = box(200, 0, 100, 100, 1);
    // Adds a listener that claims only fingers landing in the node's own box.
    auto claimInside = [&](Node& n, const std::string& tag) {
        auto l = TouchListenerOneByOne::create();
        l->swallowTouches = true;
        Node* self = &n;
        l->onTouchBegan = [&log, tag, self](Touch* t, Event*) {
            bool in = self->getBoundingBox().containsPoint(t->getLocation());
            if (in) log.add(tag + ".began" + std::to_string(t->getId()));
            return in;
        };
        l->onTouchMoved = [&log, tag](Touch* t, Event*) {
            // Logs the current, previous and starting x: "@270<260<250" is a finger now at 270
            // that came from 260 and landed at 250.
            log.add(tag + ".moved" + std::to_string(t->getId()) + "@" + std::to_string(int(t->getLocation().x)) +
                    "<" + std::to_string(int(t->getPreviousLocation().x)) + "<" +
                    std::to_string(int(t->getStartLocation().x)));
        };
        l->onTouchEnded = [&log, tag](Touch* t, Event*) { log.add(tag + ".ended" + std::to_string(t->getId())); };
        n.addEventListener(l);
    };
    claimInside(*left, "left");
    claimInside(*right, "right");
    send(InputEvent::TouchDown, 0, {50, 50});
    // "left" is asked first, being higher, but swallows only what it claims; a finger at 250 is
    // outside its box and goes on to "right".
    send(InputEvent::TouchDown, 1, {250, 50});
    send(InputEvent::TouchMove, 1, {260, 50});
    send(InputEvent::TouchMove, 0, {60, 50});
    send(InputEvent::TouchMove, 1, {270, 50});
    send(InputEvent::TouchUp, 0, {60, 50});
    send(InputEvent::TouchMove, 0, {70, 50});  // lifted: no longer tracked
    send(InputEvent::TouchUp, 1, {270, 50});
    // The fingers move in turns, yet each keeps its own previous and starting point.
    EXPECT_EQ(log.lines, (Lines{"left.began0", "right.began1", "right.moved1@260<250<250", "left.moved0@60<50<50",
                                "right.moved1@270<260<250", "left.ended0", "right.ended1"}));
}

TEST_F(InputTest, KeysGoToEveryKeyListenerOfTheRunningScene) {
    Log log;
    // Far above the scene, which still hears the keys: they are not claimed or swallowed as
    // touches are.
    auto panel = box(0, 0, 1, 1, 1000);
    for (auto [n, tag] : std::vector<std::pair<Node*, std::string>>{{scene.get(), "scene"}, {panel.get(), "panel"}}) {
        auto k = KeyListener::create();
        k->onKeyPressed = [&log, tag](int c, Event*) { log.add(tag + ".down" + std::to_string(c)); };
        k->onKeyReleased = [&log, tag](int c, Event*) { log.add(tag + ".up" + std::to_string(c)); };
        n->addEventListener(k);
    }
    // Never added to the scene, so its listener has to stay silent.
    auto detached = Node::create();
    auto k = KeyListener::create();
    k->onKeyReleased = [&](int, Event*) { log.add("detached"); };
    detached->addEventListener(k);
    // Press and release are queued together and both handled in one frame: two events for two
    // listeners make four lines.
    Engine::get().queueInput({InputEvent::KeyDown, KEY_BACK, {}});
    Engine::get().queueInput({InputEvent::KeyUp, KEY_BACK, {}});
    frames(1);
    ASSERT_EQ(log.lines.size(), 4u);
    // Counted instead of compared as a list, so the test does not fix which of the two listeners
    // hears a key first.
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "panel.up6"), 1);
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "scene.up6"), 1);
    // The order of the events does matter: the first line must come from the press.
    EXPECT_EQ(log.lines[0].substr(log.lines[0].size() - 5), "down6");
}

TEST_F(InputTest, ListenersTornDownMidDispatchAreSafe) {
    Log log;
    auto top = box(0, 0, 10, 10, 3);
    auto victim = box(0, 0, 10, 10, 2);
    // Lets the handler reach the node without keeping it alive.
    std::weak_ptr<Node> victimWeak = victim;
    listen(*victim, log, "victim", true, false);
    auto killer = TouchListenerOneByOne::create();
    killer->onTouchBegan = [&](Touch*, Event*) {
        log.add("killer.began");
        // The node is next in line for this same touch. Once removed it must not be asked,
        // although its listener was in place when the touch arrived.
        if (auto v = victimWeak.lock()) v->removeFromParent();
        return true;
    };
    killer->onTouchEnded = [&, t = top.get()](Touch*, Event*) {
        log.add("killer.ended");
        t->removeFromParent();  // removes the node whose listener is running
    };
    top->addEventListener(killer);
    listen(*scene, log, "scene", true, false);
    // From here the test holds neither node, so taking one out of the scene can destroy it, even
    // in the middle of a dispatch.
    victim.reset();
    top.reset();
    send(InputEvent::TouchDown, 0);
    EXPECT_TRUE(victimWeak.expired());
    send(InputEvent::TouchMove, 0);
    send(InputEvent::TouchUp, 0);
    // The killer has no handler for moves, so only the scene logs one. The scene also gets its end
    // after the node asked before it has removed itself.
    EXPECT_EQ(log.lines, (Lines{"killer.began", "scene.began0", "scene.moved0", "killer.ended", "scene.ended0"}));
    // The whole scene replaced from a handler: the touch is forgotten with it.
    auto next = Scene::create();
    listen(*next, log, "next", true, false);
    auto swap = TouchListenerOneByOne::create();
    swap->onTouchBegan = [&](Touch*, Event*) {
        Engine::get().replaceScene(next);
        return true;
    };
    // Added to the same node as the scene's logging listener, which does not swallow, so both see
    // the touch begin.
    scene->addEventListener(swap);
    log.lines.clear();
    send(InputEvent::TouchDown, 0);
    send(InputEvent::TouchUp, 0);
    EXPECT_EQ(Engine::get().getRunningScene(), next.get());
    // The fixture still holds the old scene, so its claimer exists when the finger lifts, and yet
    // gets no end. The new scene hears nothing either, as it never saw this finger begin.
    EXPECT_EQ(log.lines, (Lines{"scene.began0"}));
}

// An overlay holding the input focus: new touches and keys reach only it and its children; a finger claimed
// before it keeps going to its claimer; once the overlay leaves the scene, everything is asked again.
TEST_F(InputTest, TheInputFocusTakesNewTouchesAndKeysUntilItsNodeLeaves) {
    Log log;
    auto under = box(0, 0, 100, 100, 1);
    auto overlay = box(0, 0, 100, 100, 9);
    // The overlay has no listener of its own; its child shows that the focus covers what is
    // beneath the node in the tree.
    auto part = Node::create();
    overlay->addChild(part);
    listen(*under, log, "under", true, false);
    listenAll(*under, log, "underAll");
    auto keys = KeyListener::create();
    keys->onKeyReleased = [&log](int code, Event*) { log.add("underKey" + std::to_string(code)); };
    under->addEventListener(keys);

    send(InputEvent::TouchDown, 0);  // before the focus: the finger is claimed beneath
    // Added only after finger 0 is down, as it would otherwise have been asked about that finger
    // as well.
    listen(*part, log, "part", true, false);
    log.lines.clear();
    Engine::get().setInputFocus(overlay);
    EXPECT_EQ(Engine::get().getInputFocus(), overlay.get());
    send(InputEvent::TouchDown, 1);
    send(InputEvent::KeyUp, KEY_BACK);
    send(InputEvent::TouchMove, 0);
    send(InputEvent::TouchUp, 0);
    // "part" does not swallow, so it is the focus that keeps finger 1 from going further. The key
    // reaches no one, since nothing in the overlay listens for keys. "underAll" saw finger 0 begin
    // too, but gets no more of it: only the one-by-one claim carries on.
    EXPECT_EQ(log.lines, (Lines{"part.began1", "under.moved0", "under.ended0"}));

    log.lines.clear();
    // Nothing gives the focus back by hand; leaving the scene is enough to clear it.
    overlay->removeFromParent();
    EXPECT_EQ(Engine::get().getInputFocus(), nullptr);
    // Finger 1 was never lifted, and a new finger is still handed out in the ordinary way.
    send(InputEvent::TouchDown, 2);
    send(InputEvent::KeyUp, KEY_BACK);
    EXPECT_EQ(log.lines, (Lines{"under.began2", "underAll.began2", "underKey6"}));
}
