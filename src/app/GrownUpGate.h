// The grown-ups' gate: everything that leaves the game (a store or developer page in the browser, the share
// sheet) first asks for three digits in words ("Tap seven, two, nine") on ten big shuffled buttons, a task an
// adult finds trivial and a small child cannot do. "Ask a grown-up" is shown and spoken for the child.
//
// The gate lies over the running scene, which keeps going underneath but gets no new touches or keys while it
// is up. The right three digits in order pass it and the way out opens; a wrong digit asks a new question; the
// close button, the back key or 10 s without a touch close it and nothing opens. The digits and the shuffle come
// from the engine's seeded random numbers, so a run with the same seed asks the same questions.
//
// Trace: "gate.open" {for} (what waits behind it: "url.open" with its "url", or "share.open"), "gate.pass",
// "gate.close" {why: "button", "back" or "timeout"}.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "Input.h"
#include "Label.h"
#include "Node.h"

namespace tavolette {

// Opens the URL in the browser once a grown-up has passed the gate (at once when the gate is switched off).
void openURLForGrownUps(const std::string& url);
// Runs `then` once a grown-up has passed the gate. `forWhat` names what waits behind it in the trace. While a
// gate is already up, a second one is not opened and `then` is dropped.
void askGrownUp(const std::string& forWhat, std::function<void()> then, const std::string& url = "");

class GrownUpGate : public eng::Layer {
public:
    static constexpr float kTimeout = 10.0f;  // seconds without a touch until the gate closes by itself
    static constexpr int kAsked = 3;          // digits asked for

    // The gate showing over the running scene, or null.
    static GrownUpGate* current();

    GrownUpGate();
    const std::array<int, kAsked>& question() const { return asked_; }
    // Which digit the button at place k (0..9, left to right, top row first) shows.
    const std::array<int, 10>& order() const { return order_; }
    const std::string& questionText() const { return questionLabel_->getString(); }

private:
    friend void askGrownUp(const std::string&, std::function<void()>, const std::string&);
    void build();
    void newQuestion();
    bool onTouchBegan(eng::Touch* touch);
    void pressDigit(int digit);
    void close(const char* why);
    void restartTimeout();

    std::function<void()> then_;
    std::array<int, kAsked> asked_{};
    std::array<int, 10> order_{};
    int progress_ = 0;
    eng::SpritePtr shade_, panel_, close_;
    std::array<eng::SpritePtr, 10> digits_;  // by the digit shown
    std::shared_ptr<eng::Label> titleLabel_, questionLabel_;
};

}  // namespace tavolette
