/*
 * Lets the child pick a fruit from a scrolling list and cut it on the board with a carried knife.
 * A tap on a button stores the fruit's number in FRUITENO, lays that fruit on the board, makes it
 * the knife's target and sends the panel out and the knife in. Each drop of the knife on the fruit
 * raises cutCount, and StartCut uses the two numbers to choose one action for cuttingKnife, a
 * second sprite that plays the stroke. Fruits 1, 4 and 5 swap numbered piece pictures cut by cut,
 * while 2, 3 and 6 take two cuts with a change of texture. The final cut ends in LevelComplete.
 */
#include "stages/cooking/Juice_S1.h"

#include <vector>

#include "Action.h"
#include "Engine.h"
#include "app/Globals.h"
#include "app/SceneRegistry.h"
#include "app/SceneUtil.h"
#include "stages/common/ThumbnailStrip.h"

using namespace eng;
using tavolette::named;
using tavolette::playEffect;

TAVOLETTE_REGISTER_SCENE(Juice_S1)

namespace {

// The knife's resting place beside the board, design space.
constexpr float kKnifeRestX = 670, kKnifeRestY = 376;

// A sliced fruit's cut (every cut but the last): where the stroke falls and which pieces change when the
// knife hits and after the pieces have settled.
struct SliceStep {
    float x;
    std::vector<int> atShow, atHide, afterShow, afterHide;
};

// Entry i belongs to cut i + 1, and the numbers in it are picture numbers as piece() takes them.
// The last cut is not listed, so a fruit's number of cuts is the size of its table plus one: 4 for
// fruit 1, 3 for fruit 4 and 6 for fruit 5. Other fruits get the empty table.
const std::vector<SliceStep>& sliceSteps(int fruit) {
    static const std::vector<SliceStep> banana = {
        {433, {2, 3}, {}, {}, {}},
        {376, {4, 5}, {3}, {}, {}},
        {307, {6, 7}, {5}, {}, {}},
    };
    static const std::vector<SliceStep> kiwi = {
        {395, {2, 3}, {}, {4}, {2}},
        {353, {5, 6}, {3}, {7}, {5}},
    };
    // Each cut hides the uncut rest, shows a smaller one and lays down a slice, which then settles
    // into its next picture. Cut 2 falls at x 345, hides rest 4, shows rest 7 and slice 5, and
    // afterwards 6 replaces 5. After five cuts 3, 6, 9, 12, 15 and 16 are showing, and these are
    // what MangoLastCut hides.
    static const std::vector<SliceStep> mango = {
        {387, {4, 2}, {}, {3}, {2}},        {345, {5, 7}, {4}, {6}, {5}},     {310, {8, 10}, {7}, {9}, {8}},
        {280, {11, 13}, {10}, {12}, {11}}, {250, {14, 16}, {13}, {15}, {14}},
    };
    static const std::vector<SliceStep> none;
    switch (fruit) {
        case 1: return banana;
        case 4: return kiwi;
        case 5: return mango;
        default: return none;
    }
}

// These fruits have no piece pictures; their cuts go through HalvedCut and CheckCounter.
bool isHalvedFruit(int fruit) { return fruit == 2 || fruit == 3 || fruit == 6; }

}  // namespace

Juice_S1::Juice_S1()
    : StageScene({
          .praisePoint = {285, 439},
          .nextScene = "Juice_S2",
          .adBeforeNext = Ad::Full,
      }) {}

std::shared_ptr<Juice_S1> Juice_S1::createScene() { return create(); }
std::shared_ptr<Juice_S1> Juice_S1::create() { return tavolette::createScene<Juice_S1>(); }

bool Juice_S1::init() {
    if (!initStage()) return false;

    // Indexed by fruit number less one. The spots of fruits 1, 4 and 5 equal the positions of
    // their piece pictures below, so a whole fruit gives way to its pieces without a jump; change
    // both together.
    const Vec2 spots[6] = {{350, 397}, {337, 400}, {337, 383}, {398, 390}, {358, 384}, {337, 384}};
    for (int i = 0; i < 6; ++i) boardSpot[i] = design(spots[i].x, spots[i].y);

    fruitPanel = addSprite("grid.png", "fruitPanel", design(384, 703), 0);
    SetFruitePanel();

    choppingBoard = addSprite("Juice_chopping_board.png", "choppingBoard", design(348, 360), 0);

    // All pieces are made up front and hidden, so a cut only switches visibility. The array index
    // is the picture number less one here, but less two for the kiwi and banana, whose pictures
    // start at 2.
    for (int k = 1; k <= 21; ++k) {
        auto s = addSprite(format("Juice_mango_cutting_%d.png", k), "mangoFrames[" + std::to_string(k) + "]",
                           design(358, 384), 0);
        s->setVisible(false);
        mangoFrames[k - 1] = s;
    }
    for (int k = 2; k <= 11; ++k) {
        // The z order falls from 18 for picture 2 to 9 for picture 11, so slices cut earlier lie
        // over later ones and over the rest.
        auto s = addSprite(format("Juice_kiwi_cutting%d.png", k), "kiwiFrames[" + std::to_string(k) + "]",
                           design(398, 390), 18 - (k - 2));
        s->setVisible(false);
        kiwiFrames[k - 2] = s;
    }
    for (int k = 2; k <= 10; ++k) {
        auto s = addSprite(format("Juice_banana_cutting%d.png", k), "bananaFrames[" + std::to_string(k) + "]",
                           design(350, 397), 18 - (k - 2));
        s->setVisible(false);
        bananaFrames[k - 2] = s;
    }
    // The whole fruits wait far off screen until event() puts the chosen one on its board spot.
    for (int n = 1; n <= 6; ++n)
        wholeFruit[n - 1] = addSprite(format("Juice_cutting_%d_1.png", n), "wholeFruit[" + std::to_string(n) + "]",
                                      design(100000, 360), 0);

    knife = addSprite("Juice_knife1.png", "knife", design(3670, 376), 0);
    // 254 looks opaque but marks the knife as not ready; it becomes 255 once the knife has
    // arrived.
    knife->setOpacity(254);
    // Z order 100 keeps the cutting knife above every piece, the highest of which is at 18.
    cuttingKnife = addSprite("Juice_knife2.png", "cuttingKnife", design(100000, 360), 100);
    // The knife cuts when the finger carrying it reaches the fruit on the board (chosen later).
    knifeCarry = carry.add({.object = knife.get(), .drop = [this] { KnifeOnFruit(); }});

    addNextButton();
    addHands();
    // Once the list has swung to show that it scrolls, the child is asked to pick.
    delayThen(this, 2.0f, [this] {
        std::vector<Node*> fruits;
        for (auto& b : fruitButtons) fruits.push_back(b.get());
        // If no button is in view, the prompt falls back to the first fruit.
        Node* shown = firstInView(fruits, fruitList.get());
        promptTap("z_PickFruit.mp3", shown ? shown : fruits[0]);
    });
    return true;
}

void Juice_S1::SetFruitePanel() {
    const tavolette::ThumbnailStrip strip{{120, 90}, 6};
    fruitList = strip.create(fruitPanel.get(), "fruitList");
    for (int n = 1; n <= 6; ++n) {
        auto button = named(ButtonWidget::create(format("Juice_grid_%d.png", n)), "fruitButtons", n);
        const Vec2 place = strip.cellPosition(n);
        button->setPosition(place);
        button->addTouchEventListener([this](ButtonWidget* sender, TouchEventType type) { event(sender, type); });
        fruitList->addChild(button, 4);
        fruitButtons[n - 1] = button;
        // The buttons swing left and back once to show that the list scrolls.
        button->runAction(act::sequence({act::moveTo(1.0f, place - Vec2{300, 0}), act::moveTo(1.0f, place)}));
    }
}

// Acts only when a touch ends on a button. The fruit's number is found by comparing the sender
// with the stored buttons, and an unknown sender changes nothing.
void Juice_S1::event(ButtonWidget* sender, TouchEventType type) {
    if (type != TouchEventType::Ended) return;
    int n = 0;
    for (int i = 0; i < 6; ++i)
        if (fruitButtons[i].get() == sender) n = i + 1;
    if (n == 0) return;

    endPrompt();
    ToolCompleteParticle();
    playEffect("tap.mp3");
    playEffect("pick_up_tool.mp3");
    FRUITENO = n;
    // All six are parked first, so a second choice takes the earlier fruit off the board.
    for (auto& f : wholeFruit) f->setPosition(10000, 10000);
    wholeFruit[n - 1]->setPosition(boardSpot[n - 1]);
    // The rule was added without a target, so it must be given one before the knife becomes ready.
    carry.rule(knifeCarry).target = wholeFruit[n - 1].get();
    hintState = 1;

    // Choosing again while the panel is still leaving starts the panel's exit and the knife's entrance
    // afresh, so only one entrance ever brings the knife in and makes it ready.
    fruitPanel->stopAllActions();
    knife->stopAllActions();
    knife->setOpacity(254);
    fruitPanel->runAction(act::sequence({
        act::easeBackInOut(act::moveTo(1.0f, design(384, 3703))),
        act::callBack([this] {
            knife->runAction(act::sequence({
                act::moveTo(2.0f, design(kKnifeRestX, kKnifeRestY)),
                act::callBack([this] { knife->setOpacity(255); }),
                act::callBack([this] { ShowHint(); }),
            }));
        }),
    }));
    // The panel takes 1 s to leave and the knife 2 s to come, so this sounds 0.3 s before the
    // knife arrives.
    background->runAction(act::sequence({act::delay(2.7f), act::callBack([] { playEffect("pick_up_item.mp3"); })}));
}

StageScene::HintLine Juice_S1::hintLine(int state) {
    if (state == 1) return {"z_CutFruit.mp3"};
    return {};
}

std::pair<Node*, Node*> Juice_S1::hintTarget(int state) {
    // The range check guards the array index below, as FRUITENO is a global that may not yet hold
    // a choice.
    if (state != 1 || FRUITENO < 1 || FRUITENO > 6) return {nullptr, nullptr};
    return {knife.get(), wholeFruit[FRUITENO - 1].get()};
}

bool Juice_S1::onTouchBegan(Touch* touch, Event*) {
    Vec2 at = touch->getLocation();
    if (nextButton->getBoundingBox().containsPoint(at) && nextButton->getOpacity() == 255) pressNext();
    return true;
}

// The count goes up before StartCut reads it, so the first cut is number 1. The carried knife is
// moved far away because cuttingKnife takes its place for the stroke.
void Juice_S1::KnifeOnFruit() {
    cutCount += 1;
    knife->setPosition(100000, 100000);
    StartCut();
}

// Turns a picture number into its sprite. The ranges match the loops in init(); a number outside
// them, or a fruit without pieces, gives null, which showPieces skips.
Sprite* Juice_S1::piece(int fruit, int k) const {
    switch (fruit) {
        case 1: return k >= 2 && k <= 10 ? banana(k) : nullptr;
        case 4: return k >= 2 && k <= 11 ? kiwi(k) : nullptr;
        case 5: return k >= 1 && k <= 21 ? mango(k) : nullptr;
        default: return nullptr;
    }
}

// Hiding comes second, so a number in both lists ends up hidden.
void Juice_S1::showPieces(int fruit, const std::vector<int>& show, const std::vector<int>& hide) {
    for (int k : show)
        if (auto* p = piece(fruit, k)) p->setVisible(true);
    for (int k : hide)
        if (auto* p = piece(fruit, k)) p->setVisible(false);
}

// Jumps to the top of the stroke and moves 70 units down, from y 424 to 354. Steps placed after it
// in a sequence run when the blade is down.
ActionPtr Juice_S1::Stroke(float x) {
    return act::sequence({act::place(design(x, 424)), act::easeBackInOut(act::moveTo(1.0f, design(x, 354)))});
}

// Picks the action by fruit and cut number. For the banana the table has three entries, so last is
// 4: cuts 1 to 3 go to SlicedCut and cut 4 to BananaLastCut. The sound is a separate action that
// runs alongside the stroke.
void Juice_S1::StartCut() {
    cuttingKnife->runAction(act::sequence({act::delay(0.2f), act::callBack([] { playEffect("pick_up_item.mp3"); })}));
    const int fruit = FRUITENO;
    ActionPtr cut;
    if (isHalvedFruit(fruit)) {
        if (cutCount <= 2) cut = HalvedCut();
    } else {
        const int last = int(sliceSteps(fruit).size()) + 1;
        if (cutCount < last)
            cut = SlicedCut();
        else if (cutCount == last)
            cut = fruit == 1 ? BananaLastCut() : fruit == 4 ? KiwiLastCut() : MangoLastCut();
        // A cut after the last one (the banana's knife comes back ready) makes the knife vanish and nothing more.
    }
    if (cut) cuttingKnife->runAction(cut);
}

// Needs cutCount between 1 and the table's size, which StartCut ensures. The step and fruit number
// are copied into the callbacks, since these run after this method has returned.
ActionPtr Juice_S1::SlicedCut() {
    const int fruit = FRUITENO;
    const SliceStep step = sliceSteps(fruit)[cutCount - 1];
    return act::sequence({
        Stroke(step.x),
        act::callBack([this, fruit, step] {
            // Below the board, which is at 0, the whole fruit no longer covers the pieces that
            // replace it.
            wholeFruit[fruit - 1]->setLocalZOrder(-10);
            showPieces(fruit, step.atShow, step.atHide);
        }),
        act::moveTo(0.5f, design(kKnifeRestX, kKnifeRestY)),
        act::place({10000, 10000}),
        act::callBack([this] { knife->setPosition(design(kKnifeRestX, kKnifeRestY)); }),
        act::delay(0.2f),
        act::callBack([this, fruit, step] {
            showPieces(fruit, step.afterShow, step.afterHide);
            knife->setOpacity(255);
            promptHintStep();
        }),
    });
}

// The last mango cut is a sideways sweep: the knife is turned by -90 and goes from x 230 to 420.
// It then leaves to the right, and picture 20 gives way to 21 before the level completes.
ActionPtr Juice_S1::MangoLastCut() {
    return act::sequence({
        act::callBack([this] { cuttingKnife->setRotation(-90); }),
        act::place(design(230, 384)),
        act::easeBackInOut(act::moveTo(1.0f, design(420, 384))),
        act::callBack([this] {
            wholeFruit[4]->setLocalZOrder(-10);
            showPieces(5, {20}, {15, 16, 12, 9, 6, 3});
        }),
        act::moveTo(0.5f, design(2670, 376)),
        act::delay(0.4f),
        act::callBack([this] { showPieces(5, {21}, {20}); }),
        act::delay(0.2f),
        act::callBack([this] { LevelComplete(); }),
    });
}

// Starts with 4, 7 and 6 showing and ends with only 10 and 11. The carried knife is put far to the
// right, not back at its rest, as no cut follows.
ActionPtr Juice_S1::KiwiLastCut() {
    return act::sequence({
        Stroke(306),
        act::callBack([this] {
            wholeFruit[3]->setLocalZOrder(-10);
            showPieces(4, {8, 9}, {6});
        }),
        act::moveTo(0.5f, design(kKnifeRestX, kKnifeRestY)),
        act::place({10000, 10000}),
        act::callBack([this] {
            knife->setPosition(design(2670, 376));
            showPieces(4, {11}, {8, 9, 10, 4, 7});
        }),
        act::delay(0.2f),
        act::callBack([this] {
            showPieces(4, {10}, {8});
            knife->setOpacity(255);
        }),
        act::delay(0.2f),
        act::callBack([this] { LevelComplete(); }),
    });
}

// Starts with 2, 4, 6 and 7 showing; 8 and 9 replace 7 at the stroke, and then picture 10 alone
// replaces them all.
ActionPtr Juice_S1::BananaLastCut() {
    return act::sequence({
        Stroke(241),
        act::callBack([this] {
            wholeFruit[0]->setLocalZOrder(-10);
            showPieces(1, {8, 9}, {7});
        }),
        act::moveTo(0.5f, design(kKnifeRestX, kKnifeRestY)),
        act::place({10000, 10000}),
        act::callBack([this] {
            knife->setPosition(design(kKnifeRestX, kKnifeRestY));
            showPieces(1, {10}, {8, 9, 6, 4, 2});
        }),
        act::delay(0.2f),
        act::callBack([this] {
            knife->setOpacity(255);
            LevelComplete();
        }),
    });
}

// The cut fruit slides out to the right, turns back into the whole picture out of view and jumps
// to the left side, from where CheckCounter can bring it in as a fresh fruit for the second cut.
ActionPtr Juice_S1::HalvedCut() {
    const int n = FRUITENO;
    return act::sequence({
        Stroke(345),
        act::callBack([this, n] { wholeFruit[n - 1]->setTexture(format("Juice_cutting_%d_2.png", n)); }),
        act::delay(0.1f),
        act::moveTo(0.5f, design(1000, 354)),
        act::callBack([this, n] {
            auto* fruit = wholeFruit[n - 1].get();
            fruit->runAction(act::sequence({
                act::moveTo(1.0f, design(1437, 384)),
                act::callBack([fruit, n] { fruit->setTexture(format("Juice_cutting_%d_1.png", n)); }),
                act::place(design(-437, 384)),
                act::callBack([this] { CheckCounter(); }),
            }));
        }),
    });
}

// Runs once the cut fruit is out of view. After cut 1 it brings back the knife and slides the
// whole fruit in from the left; after cut 2 the fruit stays away and the level completes. The
// knife is away until then, so cutCount still belongs to the cut just made.
void Juice_S1::CheckCounter() {
    const int n = FRUITENO;
    if (!isHalvedFruit(n)) return;
    if (cutCount > 1) {
        wholeFruit[n - 1]->runAction(
            act::sequence({act::delay(0.2f), act::callBack([this] { LevelComplete(); })}));
        return;
    }
    knife->runAction(act::sequence({
        act::moveTo(0.5f, design(kKnifeRestX, kKnifeRestY)),
        act::callBack([this] {
            knife->setOpacity(255);
            promptHintStep();
        }),
    }));
    // One spot serves all three halved fruits; it is at most 17 units from where each first lay.
    wholeFruit[n - 1]->runAction(act::moveTo(0.5f, design(337, 384)));
}
