#include "stages/common/StageScene.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Audio.h"
#include "app/CommonClass.h"
#include "app/SceneRegistry.h"
#include "stages/common/SettingPanel.h"
#include "stages/common/StoveKit.h"

using namespace eng;
using tavolette::named;

namespace {
// Where a node lies, in the space of `into`'s parent (the hint hand's, normally the scene itself).
Vec2 positionFor(const Node* node, const Node* into) {
    Vec2 p = node->getPosition();
    if (const Node* parent = node->getParent()) p = parent->convertToWorldSpace(p);
    if (const Node* parent = into->getParent()) p = parent->convertToNodeSpace(p);
    return p;
}
}  // namespace

bool StageScene::initStage() {
    auto listener = TouchListenerOneByOne::create();
    listener->onTouchBegan = [this](Touch* t, Event* e) {
        prompt.quietSince = Engine::get().getTime();
        carry.began(t);
        // A thing picked up for a drag prompt: its hand has shown enough.
        if (carry.carried() && prompt.active && prompt.to && hintHand) {
            hintHand->stopAllActions();
            hintHand->setVisible(false);
        }
        return onTouchBegan(t, e);
    };
    listener->onTouchMoved = [this](Touch* t, Event* e) {
        prompt.quietSince = Engine::get().getTime();
        carry.moved(t);
        onTouchMoved(t, e);
    };
    listener->onTouchEnded = [this](Touch* t, Event* e) {
        prompt.quietSince = Engine::get().getTime();
        carry.ended(t);
        onTouchEnded(t, e);
    };
    addEventListener(listener);
    auto cancelWatch = TouchListenerOneByOne::create();
    cancelWatch->onTouchBegan = [](Touch*, Event*) { return true; };
    cancelWatch->onTouchMoved = [](Touch*, Event*) {};
    cancelWatch->onTouchEnded = [](Touch*, Event*) {};
    cancelWatch->onTouchCancelled = [this](Touch* t, Event* e) {
        prompt.quietSince = Engine::get().getTime();
        carry.ended(t);
        if (handCancelledTouches) onTouchEnded(t, e);
    };
    addEventListener(cancelWatch);

    readScale();

    settingPanel = SettingPanel::create();
    if (!settingPanel) return false;
    addChild(settingPanel, 1000, "settingPanel");

    background = addSprite(values.background, "background", visibleCentre(), 0);
    schedule([this](float) { tickPrompt(); }, 0, "stepPrompt");
    return true;
}

void StageScene::watchCancelledTouches() { handCancelledTouches = true; }

void StageScene::addNextButton() {
    nextButton = addSprite("Next.png", "nextButton", values.nextButtonPark, 100);
    nextButton->runAction(tavolette::pulseForever(scaleX, scaleY));
}

// The tap hand presses twice, then rests, for as long as the stage lives.
void StageScene::pulseTapHand() {
    tapHand->runAction(act::repeatForever(act::sequence({
        act::scaleTo(0.2f, scaleX, scaleY),
        act::scaleTo(0.2f, 0.9f * scaleX, 0.9f * scaleY),
        act::scaleTo(0.2f, scaleX, scaleY),
        act::scaleTo(0.2f, 0.9f * scaleX, 0.9f * scaleY),
        act::delay(0.3f),
    })));
}

void StageScene::addHands() {
    if (values.hasTapHand) {
        tapHand = addSprite("hand.png", "tapHand", {2705, 510}, 500);
        pulseTapHand();
    }
    hintHand = addSprite("hand.png", "hintHand", {12705, 510}, values.hintHandZ);
    hintHand->setScale(values.hintHandScale * scaleX, values.hintHandScale * scaleY);
}

void StageScene::ShowHint() {
    prompt.held = false;
    prompt.quietSince = Engine::get().getTime();
    // The hint loop below is the prompt's hand.
    if (hintState != promptedHintState) promptHintStep(false);
    if (!hintHand) return;
    auto [source, target] = hintTarget(hintState);
    if (!source || !target) return;
    if (values.showHintStopsHand) hintHand->stopAllActions();
    // Both ends are taken now: an object that moves later does not drag the hint along.
    Vec2 from = positionFor(source, hintHand.get());
    Vec2 to = positionFor(target, hintHand.get());
    hintHand->runAction(act::repeatForever(
        act::sequence({act::moveTo(0, from), act::show(), act::moveTo(2.0f, to), act::hide()})));
}

void StageScene::HideHint() {
    prompt.held = true;
    if (!hintHand) return;
    hintHand->stopAllActions();
    hintHand->setVisible(false);
}

void StageScene::MoveHandIndication(Vec2 from, Vec2 to) {
    if (!hintHand) return;
    hintHand->stopAllActions();
    hintHand->runAction(act::repeatForever(act::sequence(
        {act::moveTo(0, from), act::moveTo(2.0f, to), act::hide(), act::moveTo(0, from), act::show()})));
}

void StageScene::ToolCompleteParticle() {
    tavolette::playEffect("particle.mp3");
    sayLine(eng::format("Appri_%d.mp3", Engine::get().randomInt(1, 6)));
    lastPraiseStart = Engine::get().getTime();
    // Each step gets its own burst; the earlier ones play out where they are.
    toolParticle = named(ParticleEffect::create("ToolCompleteParticle.plist"), "toolParticle");
    toolParticle->setScale(scaleX, scaleY);
    toolParticle->setPosition(design(values.praisePoint.x, values.praisePoint.y));
    addChild(toolParticle, 100);
}

void StageScene::LevelComplete() {
    if (!values.levelCompleteVoice.empty()) sayLine(values.levelCompleteVoice);
    tavolette::playEffect("LevelComplete.mp3");
    levelParticle = named(ParticleEffect::create("LevelCompletionParticle.plist"), "levelParticle");
    levelParticle->setScale(scaleX, scaleY);
    levelParticle->setPosition(design(values.levelParticlePoint.x, values.levelParticlePoint.y));
    // Over everything the stage shows, but never over the settings overlay (1000): confetti does not hide
    // the gear.
    addChild(levelParticle, std::min(values.levelParticleZ, 900));
    if (!nextButton) return;
    IntervalPtr fly = act::moveTo(2.0f, design(705, 860));
    if (values.nextEaseBackInOut) fly = act::easeBackInOut(fly);
    nextButton->runAction(fly);
    promptNextWhenLanded(2.0f);
}

void StageScene::promptNextWhenLanded(float flight) {
    if (!nextButton) return;
    endPrompt();
    delayThen(this, flight, [this] { promptTap("z_TapNext.mp3", nextButton.get()); });
}

void StageScene::ChangeScene() {
    // One press leaves once: a second bounce that ends after the first must not show the ad again.
    if (leavingStage) return;
    leavingStage = true;
    if (values.adBeforeNext == Ad::Full) CommonClass::showFullAd();
    else if (values.adBeforeNext == Ad::Video) CommonClass::showVideoAd();
    tavolette::replaceSceneWith(values.nextScene, 1.0f);
}

void StageScene::pressNext() {
    tavolette::playEffect("tap.mp3");
    pressBounce(nextButton.get(), [this] { ChangeScene(); });
}

// ---- step prompts ----

namespace {
// Where a tap hand stands so that its fingertip (64 px left of and 84 px above the picture's centre) is on
// `at`, in the space of the hand's parent.
Vec2 handBeside(Vec2 at, Vec2 handScale) { return {at.x + 64 * handScale.x, at.y - 84 * handScale.y}; }
const Vec2 kHandParked{10000, 10000};  // plain: where a tap hand waits out of sight
}  // namespace

void StageScene::sayLine(const std::string& file) {
    if (file.empty()) return;
    tavolette::playEffect(file);
}

bool StageScene::voiceSpeaking() const {
    // The audio engine knows every voice line's length, whoever started it.
    return Engine::get().audio().voiceSpeaking();
}

void StageScene::promptHintStep(bool showHand) {
    const HintLine said = hintLine(hintState);
    auto [source, target] = hintTarget(hintState);
    if (said.line.empty() || !source || !target || !waits(source)) return;
    startPrompt(Prompt{.line = said.line, .from = source, .to = target, .hintState = hintState}, said.saidByStage,
                showHand);
}

bool StageScene::waits(const Node* node) {
    if (!node || !node->isVisible() || node->getOpacity() == 254 || node->getOpacity() == 0) return false;
    // Parked far outside the screen, it is not waiting for anyone.
    return onScreen(node);
}

bool StageScene::onScreen(const Node* node) {
    if (!node) return false;
    const Rect box = node->getWorldBoundingBox();
    const Size screen = Engine::get().getVisibleSize();
    return box.maxX() > 0 && box.maxY() > 0 && box.minX() < screen.width && box.minY() < screen.height;
}

Node* StageScene::firstInView(const std::vector<Node*>& nodes, const Node* window) {
    if (!window) return nullptr;
    const Rect view = window->getWorldBoundingBox();
    Node* best = nullptr;
    float bestOff = 0;
    for (Node* n : nodes) {
        if (!n) continue;
        const Vec2 c = n->getWorldBoundingBox().center();
        const float off = std::abs(c.x - view.midX()) + std::abs(c.y - view.midY());
        if (view.containsPoint(c) && (!best || off < bestOff)) {
            best = n;
            bestOff = off;
        }
    }
    return best;
}

void StageScene::promptDrag(const std::string& line, Node* from, Node* to, bool saidAlready,
                            std::function<void()> hand) {
    if (!from || !to) return;
    startPrompt(Prompt{.line = line, .from = from, .to = to, .hand = std::move(hand)}, saidAlready);
}

void StageScene::promptTap(const std::string& line, Node* what, bool saidAlready, std::optional<Vec2> handAt) {
    if (!what) return;
    startPrompt(Prompt{.line = line, .from = what, .handAt = handAt}, saidAlready);
}

void StageScene::startPrompt(Prompt p, bool saidAlready, bool showHand) {
    // A scene on its way out asks nothing more.
    if (isLeaving() || Engine::get().getRunningScene() != this) return;
    const bool wasTap = prompt.active && !prompt.to;
    // The same words as the step before (the next of three strips to flip): said once, then only when idle.
    const bool sameLine = p.line == lastPromptLine;
    lastPromptLine = p.line;
    promptedHintState = p.hintState;
    p.active = true;
    p.quietSince = Engine::get().getTime();
    const bool say = !saidAlready && !sameLine && !p.line.empty();
    p.heard = p.line;
    prompt = std::move(p);
    if (wasTap && prompt.to && tapHand && !values.hasTapHand) tapHand->setPosition(kHandParked);
    // A new step's line is said at once, but lets the praise for the last step have its second.
    const double now = Engine::get().getTime();
    if (say && now - lastPraiseStart < kPraiseLength) prompt.sayAt = lastPraiseStart + kPraiseLength;
    else if (say) sayLine(prompt.line);
    if (showHand) showPromptHand();
}

void StageScene::endPrompt() {
    if (prompt.active && !prompt.to && tapHand && !values.hasTapHand) tapHand->setPosition(kHandParked);
    prompt = Prompt{};
    lastPromptLine.clear();
}

void StageScene::promptStove(tavolette::StoveKit& stove) {
    stove.onKnobReady = [this, &stove](int opacity) {
        const Vec2 at = stove.design(450, 246);
        // The stove brings the tap hand to its switch itself, the first time a moment after the switch is
        // ready; the prompt puts it back there when it asks again.
        bool first = true;
        auto hand = [this, at, first]() mutable {
            if (std::exchange(first, false) || !tapHand) return;
            tapHand->setVisible(true);
            tapHand->setPosition(at);
        };
        startPrompt(Prompt{.line = opacity == 253 ? "z_StoveOff.mp3" : "z_StoveOn.mp3",
                           .from = stove.stoveKnob.get(),
                           .handAt = at,
                           .hand = std::move(hand)},
                    false);
    };
}

Node* StageScene::ensureTapHand() {
    if (!tapHand) {
        // Stages without a tap step of their own get a tap hand for their prompts, above the counter and the
        // panels and below the settings.
        tapHand = addSprite("hand.png", "tapHand", kHandParked, 999);
        pulseTapHand();
    }
    return tapHand.get();
}

void StageScene::showPromptHand() {
    if (!prompt.active || !prompt.from) return;
    if (prompt.hand) {
        prompt.hand();
        return;
    }
    if (prompt.to) {
        if (!hintHand) return;
        const Vec2 from = positionFor(prompt.from, hintHand.get());
        const Vec2 to = positionFor(prompt.to, hintHand.get());
        hintHand->stopAllActions();
        hintHand->runAction(act::repeatForever(
            act::sequence({act::moveTo(0, from), act::show(), act::moveTo(2.0f, to), act::hide()})));
        return;
    }
    Node* hand = ensureTapHand();
    Vec2 at;
    bool mirrored = false;
    if (prompt.handAt) {
        at = *prompt.handAt;
        if (const Node* parent = hand->getParent()) at = parent->convertToNodeSpace(at);
    } else {
        const Vec2 centre = prompt.from->getWorldBoundingBox().center();
        at = handBeside(centre, {scaleX, scaleY});
        // Near the right edge (the Next button) the hand comes from the left, mirrored, so it stays in sight.
        const float halfWidth = hand->getContentSize().width / 2 * scaleX;
        if (at.x + halfWidth > Engine::get().getVisibleSize().width) {
            mirrored = true;
            at.x = centre.x - 64 * scaleX;
        }
        if (const Node* parent = hand->getParent()) at = parent->convertToNodeSpace(at);
    }
    hand->setFlippedX(mirrored);
    hand->setVisible(true);
    hand->setPosition(at);
}

bool StageScene::promptStillWaits() const {
    if (!prompt.active || prompt.held || isLeaving() || carry.carried()) return false;
    if (Engine::get().getRunningScene() != this) return false;
    return waits(prompt.from);
}

void StageScene::tickPrompt() {
    if (!promptStillWaits()) return;
    const double now = Engine::get().getTime();
    if (prompt.sayAt > 0) {
        if (now < prompt.sayAt) return;
        prompt.sayAt = 0;
        prompt.quietSince = now;
        sayLine(prompt.line);
        return;
    }
    if (now - prompt.quietSince < kIdlePrompt || voiceSpeaking()) return;
    prompt.quietSince = now;
    sayLine(prompt.line);
    showPromptHand();
}
