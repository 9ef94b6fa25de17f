// Juice, first stage: the player picks a fruit from a sliding list, then drags the knife onto it until the
// fruit is cut through. Writes FRUITENO.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Widgets.h"
#include "stages/common/StageScene.h"

class Juice_S1 : public StageScene {
public:
    Juice_S1();
    static std::shared_ptr<Juice_S1> createScene();
    static std::shared_ptr<Juice_S1> create();
    bool init();
    std::string sceneName() const override { return "Juice_S1"; }

    void SetFruitePanel();
    void event(eng::ButtonWidget* sender, eng::TouchEventType type);
    void CheckCounter();

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    // The carried knife reached the fruit.
    void KnifeOnFruit();

protected:
    std::pair<eng::Node*, eng::Node*> hintTarget(int state) override;
    HintLine hintLine(int state) override;

private:
    // Cut pieces by the number in their image name.
    eng::Sprite* mango(int k) const { return mangoFrames[k - 1].get(); }
    eng::Sprite* kiwi(int k) const { return kiwiFrames[k - 2].get(); }
    eng::Sprite* banana(int k) const { return bananaFrames[k - 2].get(); }
    eng::Sprite* piece(int fruit, int k) const;
    void showPieces(int fruit, const std::vector<int>& show, const std::vector<int>& hide);

    // One cut: the stroke on cuttingKnife followed by what this fruit and cut do.
    void StartCut();
    eng::ActionPtr Stroke(float x);
    eng::ActionPtr SlicedCut();
    eng::ActionPtr MangoLastCut();
    eng::ActionPtr KiwiLastCut();
    eng::ActionPtr BananaLastCut();
    eng::ActionPtr HalvedCut();

    eng::SpritePtr choppingBoard, fruitPanel;
    std::shared_ptr<eng::ScrollView> fruitList;
    std::array<std::shared_ptr<eng::ButtonWidget>, 6> fruitButtons;
    std::array<eng::Vec2, 6> boardSpot;
    std::array<eng::SpritePtr, 6> wholeFruit;
    std::array<eng::SpritePtr, 21> mangoFrames;  // frames 1..21
    std::array<eng::SpritePtr, 10> kiwiFrames;   // frames 2..11
    std::array<eng::SpritePtr, 9> bananaFrames;  // frames 2..10
    eng::SpritePtr knife, cuttingKnife;

    int cutCount = 0;
    int knifeCarry = -1;
};
