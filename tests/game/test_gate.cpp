// The grown-ups' gate before everything that leaves the game, shown over the title screen.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "Engine.h"
#include "Harness.h"
#include "app/Globals.h"
#include "app/GrownUpGate.h"
#include "app/Settings.h"

using tavolette::GrownUpGate;
using tavolette::test::Game;
using tavolette::test::GameOptions;

namespace {

GameOptions title(uint64_t seed = 1, bool gate = true) {
    GameOptions o;
    o.start = "MainScreen";
    o.seed = seed;
    o.gate = gate;
    return o;
}

// Presses the title's rate button and waits out its bounce: the gate is up.
void openGate(Game& g) {
    g.tapNode("rateButton");
    g.run(0.25);
}

bool gateUp() { return GrownUpGate::current() != nullptr; }

std::string digitName(int d) { return "gateDigits[" + std::to_string(d) + "]"; }

// A digit the question does not ask for next.
int wrongDigit(const Game& g, size_t step) {
    auto asked = Game::askedDigits(g.gateQuestion());
    return (asked[step] + 1) % 10;
}

}  // namespace

TEST(GrownUpGate, OpensOverTheSceneAsksInWordsAndSpeaks) {
    Game g(title());
    openGate(g);
    ASSERT_TRUE(gateUp());
    auto open = g.events("gate.open");
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]["for"], "url.open");
    EXPECT_EQ(open[0]["url"], tavolette::settings().storeUrl);
    EXPECT_EQ(sfx(g, "z_AskGrownUp.mp3"), 1);
    EXPECT_TRUE(g.events("url.open").empty());

    // "Tap seven, two, nine": three different digits, in words, and the dump carries the text.
    const std::string q = g.gateQuestion();
    EXPECT_EQ(q.rfind("Tap ", 0), 0u) << q;
    auto asked = Game::askedDigits(q);
    ASSERT_EQ(asked.size(), 3u) << q;
    EXPECT_EQ(std::set<int>(asked.begin(), asked.end()).size(), 3u) << q;
    EXPECT_EQ(q.find_first_of("0123456789"), std::string::npos) << q;
    EXPECT_EQ(dynamic_cast<eng::Label*>(g.node("gateTitle"))->getString(), "Ask a grown-up");

    // Every part on screen, big, drawn above everything, and not hidden.
    const eng::Rect screen{0, 0, 768, 1024};
    for (int d = 0; d < 10; ++d) {
        auto* n = g.node(digitName(d));
        ASSERT_NE(n, nullptr) << d;
        EXPECT_EQ(n->imageName(), eng::format("gate_digit_%d.png", d));
        auto box = n->getWorldBoundingBox();
        EXPECT_GE(box.size.width, 100) << d;
        EXPECT_TRUE(screen.containsPoint(box.origin) && screen.containsPoint({box.maxX(), box.maxY()})) << d;
    }
    for (const char* name : {"gatePanel", "gateClose", "gateQuestion", "gateTitle"}) {
        auto* n = g.node(name);
        ASSERT_NE(n, nullptr) << name;
        EXPECT_TRUE(n->isVisible()) << name;
        EXPECT_GT(n->getWorldBoundingBox().size.width, 0) << name;
        EXPECT_TRUE(screen.containsPoint(n->getWorldBoundingBox().center())) << name;
    }
    EXPECT_TRUE(g.missingAssets().empty());
}

TEST(GrownUpGate, TheAskedDigitsInOrderPassAndTheLinkOpens) {
    Game g(title());
    openGate(g);
    auto asked = Game::askedDigits(g.gateQuestion());
    g.tapNode(digitName(asked[0]));
    g.tapNode(digitName(asked[1]));
    EXPECT_TRUE(gateUp());
    EXPECT_TRUE(g.events("url.open").empty());
    g.tapNode(digitName(asked[2]));
    EXPECT_FALSE(gateUp());
    EXPECT_EQ(g.events("gate.pass").size(), 1u);
    EXPECT_TRUE(g.events("gate.close").empty());
    auto urls = g.events("url.open");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0]["url"], tavolette::settings().storeUrl);
    EXPECT_EQ(g.node("grownUpGate"), nullptr);
    // The title takes touches again.
    g.tapNode("soundButton");
    EXPECT_EQ(isMusic, 0);
}

TEST(GrownUpGate, AWrongDigitAsksANewQuestionAndStartsOver) {
    Game g(title());
    openGate(g);
    auto first = Game::askedDigits(g.gateQuestion());
    std::vector<eng::Vec2> places;
    for (int d = 0; d < 10; ++d) places.push_back(g.node(digitName(d))->getPosition());
    g.tapNode(digitName(first[0]));
    g.tapNode(digitName(first[1]));
    g.tapNode(digitName(wrongDigit(g, 2)));
    EXPECT_TRUE(gateUp());
    EXPECT_TRUE(g.events("url.open").empty());
    // A new question on newly shuffled buttons.
    auto second = Game::askedDigits(g.gateQuestion());
    std::vector<eng::Vec2> moved;
    for (int d = 0; d < 10; ++d) moved.push_back(g.node(digitName(d))->getPosition());
    EXPECT_TRUE(second != first || moved != places);
    // The old question's last digit now passes nothing: the new one starts from its first digit.
    if (second[0] != first[2]) {
        g.tapNode(digitName(first[2]));
        EXPECT_TRUE(g.events("url.open").empty());
    }
    ASSERT_TRUE(g.passGate());
    EXPECT_EQ(g.events("url.open").size(), 1u);
}

// Closing by the button, the back key or by waiting: nothing opens, and the title is as it was and takes touches.
TEST(GrownUpGate, CloseButtonBackKeyAndTimeoutOpenNothing) {
    struct Case {
        const char* why;
    };
    for (const Case c : {Case{"button"}, Case{"back"}, Case{"timeout"}}) {
        SCOPED_TRACE(c.why);
        Game g(title());
        openGate(g);
        const std::string why = c.why;
        if (why == "button") {
            g.tapNode("gateClose");
        } else if (why == "back") {
            g.back();
        } else {
            g.run(9.0);
            g.tap(20, 20);  // a touch on the shade starts the 10 s again
            g.run(9.5);
            EXPECT_TRUE(gateUp());
            g.run(0.6);
        }
        EXPECT_FALSE(gateUp());
        auto closed = g.events("gate.close");
        ASSERT_EQ(closed.size(), 1u);
        EXPECT_EQ(closed[0]["why"], why);
        EXPECT_TRUE(g.events("gate.pass").empty());
        EXPECT_TRUE(g.events("url.open").empty());
        // The back key went to the gate only: the title screen would have ended the app.
        EXPECT_FALSE(eng::Engine::get().hasEnded());
        EXPECT_EQ(g.scene(), "MainScreen");
        g.run(1.0);
        EXPECT_TRUE(g.events("url.open").empty());
        g.tapNode("soundButton");
        EXPECT_EQ(isMusic, 0);
    }
}

TEST(GrownUpGate, TheSceneBeneathKeepsGoingButGetsNoTouchesOrKeys) {
    Game g(title());
    g.run(3.0);  // the title has landed and swings
    openGate(g);
    const float swing = g.node("titleBoard")->getRotation();
    // Taps where the title's buttons lie (the sound switch, play) reach nothing under the shade.
    for (const char* button : {"soundButton", "playButton"}) {
        auto at = g.centre(button);
        g.tap(at.x, at.y);
    }
    g.run(0.5);
    EXPECT_EQ(isMusic, 1);
    EXPECT_EQ(g.scene(), "MainScreen");
    EXPECT_TRUE(g.events("scene.replace").empty());
    EXPECT_NE(g.node("titleBoard")->getRotation(), swing);  // its animations go on
    EXPECT_TRUE(gateUp());
    ASSERT_TRUE(g.passGate());
    g.tapNode("playButton");
    g.run(0.3);
    EXPECT_EQ(g.events("scene.replace").size(), 1u);
}

TEST(GrownUpGate, NeverTwoGatesAtOnce) {
    Game g(title());
    // Share and rate pressed together: one gate, for the first to arrive; the second is dropped.
    g.tapNode("shareButton");
    g.tapNode("rateButton");
    g.run(0.3);
    auto open = g.events("gate.open");
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]["for"], "share.open");
    int gates = 0;
    std::function<void(eng::Node*)> countGates = [&](eng::Node* n) {
        if (n->getName() == "grownUpGate") ++gates;
        for (auto& c : n->getChildren()) countGates(c.get());
    };
    countGates(eng::Engine::get().getRunningScene());
    EXPECT_EQ(gates, 1);
    ASSERT_TRUE(g.passGate());
    EXPECT_EQ(g.events("share.open").size(), 1u);
    EXPECT_TRUE(g.events("url.open").empty());
}

TEST(GrownUpGate, TheSeedReplaysTheQuestionsAndTheShuffle) {
    auto run = [](uint64_t seed) {
        Game g(title(seed));
        openGate(g);
        std::string seen = g.gateQuestion();
        for (int d = 0; d < 10; ++d) {
            auto p = g.node(digitName(d))->getPosition();
            seen += " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
        }
        g.tapNode(digitName(wrongDigit(g, 0)));
        return seen + " / " + g.gateQuestion();
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

TEST(GrownUpGate, SwitchedOffTheLinkOpensAfterTheBounceAlone) {
    Game g(title(1, false));
    g.tapNode("rateButton");
    g.run(0.25);
    EXPECT_TRUE(g.events("gate.open").empty());
    EXPECT_EQ(g.events("url.open").size(), 1u);
}

// A child mashing the gate: 10,000 taps, most on the digit buttons, some anywhere on the screen (the close
// button among them). Reopened whenever it closes, it may pass only about as often as guessing three digits in
// a row does: one in a thousand tries.
TEST(GrownUpGate, AStormOfRandomTapsPassesOnlyAtTheOddsOfGuessing) {
    Game g(title(3));
    std::mt19937 rng(20261226);
    openGate(g);
    for (int taps = 0; taps < 10000; ++taps) {
        if (!gateUp()) {
            openGate(g);
            ASSERT_TRUE(gateUp());
        }
        if (rng() % 10 == 0) {
            g.tap(float(rng() % 768), float(rng() % 1024));
        } else {
            g.tapNode(digitName(int(rng() % 10)));
        }
    }
    const int passes = int(g.events("gate.pass").size());
    EXPECT_EQ(int(g.events("url.open").size()), passes);
    // Expected about 10 (10,000 / 1,000 at the very most); 25 lies far beyond chance.
    EXPECT_LE(passes, 25);
    EXPECT_EQ(g.scene(), "MainScreen");
}
