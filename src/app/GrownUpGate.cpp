#include "app/GrownUpGate.h"

#include <cctype>

#include "Action.h"
#include "Engine.h"
#include "Input.h"
#include "Trace.h"
#include "app/SceneUtil.h"
#include "app/Settings.h"

namespace tavolette {

using namespace eng;

namespace {

constexpr int kZOrder = 1000000;  // above everything a scene shows, the photo card and its particles included

// The panel and its parts, in the panel's own space (the panel is 740 x 640 and stands at the screen's centre,
// its cream field 636 wide); the close button sits in the wooden frame's top right corner, clear of the title.
constexpr Vec2 kPanelAt{384, 512};
constexpr float kMiddle = 370;
constexpr Vec2 kTitleAt{kMiddle, 550};
constexpr Vec2 kQuestionAt{kMiddle, 458};
constexpr Vec2 kCloseAt{684, 586};
constexpr float kDigitPitch = 128;    // between the centres of neighbouring buttons: 110 wide, 18 apart
constexpr float kDigitRows[2] = {318, 170};

const char* const kWords[10] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};

std::weak_ptr<GrownUpGate> shown;

// The picture of one word or mark of the gate's text.
std::string wordPicture(const std::string& piece) {
    if (piece == ",") return "gate_comma.png";
    std::string name;
    for (char c : piece) name += char(std::tolower(static_cast<unsigned char>(c)));
    return "gate_" + name + ".png";
}

Vec2 placeOf(int k) { return {kMiddle + kDigitPitch * float(k % 5 - 2), kDigitRows[k / 5]}; }

}  // namespace

GrownUpGate* GrownUpGate::current() {
    auto g = shown.lock();
    if (!g || !g->isRunning() || g->getScene() != Engine::get().getRunningScene()) return nullptr;
    return g.get();
}

GrownUpGate::GrownUpGate() { setName("grownUpGate"); }

void GrownUpGate::build() {
    shade_ = named(Sprite::create("black_screen.png"), "gateShade");
    shade_->setPosition(384, 512);
    addChild(shade_, 0);

    panel_ = named(Sprite::create("gate_panel.png"), "gatePanel");
    panel_->setPosition(kPanelAt);
    addChild(panel_, 1);

    titleLabel_ = named(Label::create("Ask a grown-up", wordPicture, 14), "gateTitle");
    titleLabel_->setPosition(kTitleAt);
    panel_->addChild(titleLabel_, 1);
    questionLabel_ = named(Label::create("", wordPicture, 12), "gateQuestion");
    questionLabel_->setPosition(kQuestionAt);
    panel_->addChild(questionLabel_, 1);

    for (int d = 0; d < 10; ++d) {
        digits_[size_t(d)] = named(Sprite::create(eng::format("gate_digit_%d.png", d)), "gateDigits", d);
        panel_->addChild(digits_[size_t(d)], 2);
    }
    close_ = named(Sprite::create("gate_close.png"), "gateClose");
    close_->setPosition(kCloseAt);
    panel_->addChild(close_, 3);

    // Every touch on the screen is the gate's while it is up; the scene beneath sees none of them.
    auto touches = TouchListenerOneByOne::create();
    touches->swallowTouches = true;
    touches->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    addEventListener(touches);
    auto keys = KeyListener::create();
    keys->onKeyReleased = [this](int code, Event*) {
        if (code == KEY_BACK) close("back");
    };
    addEventListener(keys);

    newQuestion();
    restartTimeout();
}

void GrownUpGate::newQuestion() {
    // Three different digits, then the ten buttons in a new order, all from the seeded random numbers.
    std::array<int, 10> pool{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    auto& engine = Engine::get();
    for (int i = 9; i > 0; --i) std::swap(pool[size_t(i)], pool[size_t(engine.randomInt(0, i))]);
    for (int i = 0; i < kAsked; ++i) asked_[size_t(i)] = pool[size_t(i)];
    order_ = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int i = 9; i > 0; --i) std::swap(order_[size_t(i)], order_[size_t(engine.randomInt(0, i))]);
    for (int k = 0; k < 10; ++k) {
        auto& button = digits_[size_t(order_[size_t(k)])];
        button->stopAllActions();
        button->setScale(1);
        button->setColor({});
        button->setPosition(placeOf(k));
    }
    progress_ = 0;
    std::string text = "Tap";
    for (int i = 0; i < kAsked; ++i) text += std::string(i ? ", " : " ") + kWords[asked_[size_t(i)]];
    questionLabel_->setString(text);
}

bool GrownUpGate::onTouchBegan(Touch* touch) {
    restartTimeout();
    const Vec2 at = panel_->convertToNodeSpace(touch->getLocation());
    if (close_->getBoundingBox().containsPoint(at)) {
        playEffect("tap.mp3");
        close("button");
        return true;
    }
    for (int d = 0; d < 10; ++d)
        if (digits_[size_t(d)]->getBoundingBox().containsPoint(at)) {
            pressDigit(d);
            break;
        }
    return true;
}

void GrownUpGate::pressDigit(int digit) {
    playEffect("tap.mp3");
    auto& button = digits_[size_t(digit)];
    if (digit != asked_[size_t(progress_)]) {
        newQuestion();
        return;
    }
    button->stopAllActions();
    button->setScale(1);
    button->runAction(act::sequence({act::scaleTo(0.08f, 0.85f), act::scaleTo(0.08f, 1)}));
    button->setColor({170, 235, 160});  // a digit given turns green, so the grown-up sees how far they are
    if (++progress_ < kAsked) return;
    Engine::get().trace().event("gate.pass");
    auto then = std::move(then_);
    Engine::get().setInputFocus(nullptr);
    removeFromParent();
    if (then) then();
}

void GrownUpGate::close(const char* why) {
    Engine::get().trace().event("gate.close", {{"why", why}});
    then_ = nullptr;
    Engine::get().setInputFocus(nullptr);
    removeFromParent();
}

void GrownUpGate::restartTimeout() {
    unschedule("gateTimeout");
    scheduleOnce([this](float) { close("timeout"); }, kTimeout, "gateTimeout");
}

void askGrownUp(const std::string& forWhat, std::function<void()> then, const std::string& url) {
    if (!settings().grownUpGate) {
        if (then) then();
        return;
    }
    Scene* scene = Engine::get().getRunningScene();
    if (!scene || GrownUpGate::current()) return;  // never two gates at once
    auto gate = std::make_shared<GrownUpGate>();
    gate->then_ = std::move(then);
    nlohmann::json fields{{"for", forWhat}};
    if (!url.empty()) fields["url"] = url;
    Engine::get().trace().event("gate.open", fields);
    gate->build();
    scene->addChild(gate, kZOrder);
    Engine::get().setInputFocus(gate);
    shown = gate;
    playEffect("z_AskGrownUp.mp3");
}

void openURLForGrownUps(const std::string& url) {
    askGrownUp("url.open", [url] { eng::openURL(url); }, url);
}

}  // namespace tavolette
