/*
 * Drives the whole game headlessly from tests: starts it at a chosen scene, feeds it fingers and
 * keys, and reads back nodes, trace events and dumps. The engine, globals, ads and settings are
 * shared by the process, so two games cannot run side by side. Input is queued and then played by
 * ticking the engine, and the frame-by-frame `afterFrame` hook sees those ticks too. Taps and
 * drags by node name first check that a finger could reach the node, and report a test failure
 * instead of touching when it could not.
 */
#include "Harness.h"

#include <cctype>
#include <cmath>

#include <gtest/gtest.h>

#include "Ads.h"
#include "Engine.h"
#include "Host.h"
#include "Trace.h"
#include "app/AppDelegate.h"
#include "app/Globals.h"
#include "app/Settings.h"

namespace tavolette::test {

using eng::Engine;
using eng::InputEvent;

Game::Game(const GameOptions& options) {
    auto& engine = Engine::get();
    engine.reset();
    engine.trace().clear();
    resetGlobals();
    eng::AdsPlugin::get().reset();
    eng::AdsPlugin::get().setRewardedFill(options.rewardedNever ? eng::AdsPlugin::Fill::Never
                                                                : eng::AdsPlugin::Fill::Always);
    engine.setAssetsDir(TAVOLETTE_ASSETS_DIR);
    engine.seedRandom(options.seed);
    settings().grownUpGate = options.gate;
    engine.setDumpGlobals([] { return globalsJson(); });
    // After resetGlobals, which would wipe these, and before the launch, so that the first scene
    // already starts with them.
    for (auto& [name, value] : options.sets) setGlobal(name, value);
    AppDelegate app(options.start.empty() ? "Loading" : options.start);
    app.onLaunch();
}

Game::~Game() { Engine::get().reset(); }

void Game::frames(int n) {
    for (int i = 0; i < n; ++i) {
        Engine::get().tick();
        if (afterFrame) afterFrame();
    }
}

// Rounds to whole frames at 60 a second: 0.25 s is 15 frames, and anything under half a frame runs
// none.
void Game::run(double seconds) { frames(int(std::lround(seconds * 60.0))); }

void Game::down(float x, float y, int id) {
    Engine::get().queueInput({InputEvent::TouchDown, id, {x, y}});
    frames(1);
}

void Game::move(float x, float y, int id) {
    Engine::get().queueInput({InputEvent::TouchMove, id, {x, y}});
    frames(1);
}

void Game::up(float x, float y, int id) {
    Engine::get().queueInput({InputEvent::TouchUp, id, {x, y}});
    frames(1);
}

void Game::tap(float x, float y) {
    down(x, y);
    up(x, y);
}

// Takes two frames more than `seconds`, for the press and the lift: 0.1 s is 6 moves in 8 frames.
void Game::drag(float x1, float y1, float x2, float y2, double seconds) {
    down(x1, y1);
    // At least one move, so that a drag of 0 s still arrives at its end and the division below is
    // by no zero.
    int n = std::max(1, int(std::lround(seconds * 60.0)));
    for (int i = 1; i <= n; ++i) {
        float f = float(i) / float(n);
        move(x1 + (x2 - x1) * f, y1 + (y2 - y1) * f);
    }
    up(x2, y2);
}

eng::Node* Game::node(const std::string& name) const {
    auto* s = Engine::get().getRunningScene();
    return s ? s->findDescendantByName(name) : nullptr;
}

// A missing node gives a point far off the screen, not a failure.
eng::Vec2 Game::centre(const std::string& name) const {
    auto* n = node(name);
    return n ? n->getWorldBoundingBox().center() : eng::Vec2{-10000, -10000};
}

bool Game::reachable(const std::string& name) const {
    eng::Node* n = node(name);
    std::string why = "there is no such node in " + scene();
    if (n && eng::fingerCanReach(*n, &why)) return true;
    ADD_FAILURE() << "no finger could reach " << name << " at " << time() << " s: " << why;
    return false;
}

namespace {
// The part of the node's box inside the design area, or an empty rectangle when they share no
// area.
eng::Rect seenPart(const eng::Node* n) {
    if (!n) return {};
    const eng::Rect b = n->getWorldBoundingBox();
    const float x0 = std::max(b.minX(), 0.0f), x1 = std::min(b.maxX(), float(eng::kDesignWidth));
    const float y0 = std::max(b.minY(), 0.0f), y1 = std::min(b.maxY(), float(eng::kDesignHeight));
    return x1 > x0 && y1 > y0 ? eng::Rect(x0, y0, x1 - x0, y1 - y0) : eng::Rect();
}
}  // namespace

// Gives up silently when the time runs out, so the caller must still check. The node is looked up
// anew each frame because it may not exist yet.
void Game::runUntilSeen(const std::string& name, double seconds) {
    for (int i = 0; i < int(std::lround(seconds * 60)); ++i) {
        const eng::Rect r = seenPart(node(name));
        if (r.size.width >= 16 && r.size.height >= 16) return;
        frames(1);
    }
}

// Aims at the middle of the visible part: on a 768 wide screen, a box from x 700 to 900 is tapped
// at 734.
void Game::tapWhereSeen(const std::string& name) {
    const eng::Rect r = seenPart(node(name));
    if (r.size.width <= 0) {
        ADD_FAILURE() << "no part of " << name << " is on the screen at " << time() << " s";
        return;
    }
    tap(r.minX() + r.size.width / 2, r.minY() + r.size.height / 2);
}

void Game::tapNode(const std::string& name) {
    if (!reachable(name)) return;
    auto c = centre(name);
    tap(c.x, c.y);
}

// Only the dragged node is checked; a missing target sends the finger to centre's far-off point.
void Game::dragNode(const std::string& name, const std::string& target, double seconds) {
    if (!reachable(name)) return;
    auto a = centre(name), b = centre(target);
    drag(a.x, a.y, b.x, b.y, seconds);
}

// Press and release are both queued before the one frame runs.
void Game::key(int code) {
    Engine::get().queueInput({InputEvent::KeyDown, code, {}});
    Engine::get().queueInput({InputEvent::KeyUp, code, {}});
    frames(1);
}

std::string Game::scene() const {
    auto* s = Engine::get().getRunningScene();
    return s ? s->sceneName() : std::string();
}

double Game::time() const { return Engine::get().getTime(); }

std::vector<nlohmann::json> Game::events(const std::string& kind) const {
    return Engine::get().trace().eventsOf(kind);
}

const std::vector<nlohmann::json>& Game::allEvents() const { return Engine::get().trace().events(); }

std::vector<std::string> Game::missingAssets() const {
    std::vector<std::string> files;
    for (auto& e : events("asset.missing")) files.push_back(e.value("file", ""));
    return files;
}

namespace {
// Depth first, a parent before its children. The result points into `node`, so the dump must
// outlive it.
const nlohmann::json* findNamed(const nlohmann::json& node, const std::string& name) {
    if (!node.is_object()) return nullptr;
    if (node.value("name", "") == name) return &node;
    if (node.contains("children"))
        for (const auto& c : node["children"])
            if (const auto* found = findNamed(c, name)) return found;
    return nullptr;
}
}  // namespace

std::string Game::gateQuestion() const {
    const auto dump = Engine::get().dump();
    const auto* q = findNamed(dump["root"], "gateQuestion");
    return q && q->contains("text") ? (*q)["text"].get<std::string>() : std::string();
}

// Matches whole lower-case words only: "three, one" gives 3 and 1, while "someone" gives nothing.
std::vector<int> Game::askedDigits(const std::string& question) {
    static const char* const words[10] = {"zero", "one", "two", "three", "four",
                                          "five", "six", "seven", "eight", "nine"};
    std::vector<int> digits;
    std::string word;
    auto take = [&] {
        for (int d = 0; d < 10; ++d)
            if (word == words[d]) digits.push_back(d);
        word.clear();
    };
    for (char c : question) {
        if (std::isalpha(static_cast<unsigned char>(c))) word += c;
        else take();
    }
    // The question may end in a letter, with nothing after it to close the last word.
    take();
    return digits;
}

// True means that digits were found and their taps attempted, not that the gate opened.
bool Game::passGate() {
    const auto digits = askedDigits(gateQuestion());
    if (digits.empty()) return false;
    for (int d : digits) tapNode("gateDigits[" + std::to_string(d) + "]");
    return true;
}

}  // namespace tavolette::test
