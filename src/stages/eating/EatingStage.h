// The eating stage of the plate dishes: the dressed dish, rebuilt from the dish's choices, is eaten bite by
// bite. Everything edible is drawn once into one picture (a render target); every tap on the food, its sauce
// or its snacks erases a bite from that picture with the bite mask, shows crumbs and chews. The fifth bite is
// praised, the tenth finishes the dish and brings Next in. The plate and the bowl stay whole.
//
// The four scene classes only name their dish's row of the dish table: the plate, its hit area, the food,
// the table's bowl and snack plate, the items in the order they are drawn and the bite areas.
#pragma once

#include <array>
#include <memory>

#include "RenderTarget.h"
#include "stages/common/DishTable.h"
#include "stages/eating/DishEndStage.h"

class EatingStage : public DishEndStage {
public:
    static constexpr int kBitesToFinish = 10;
    static constexpr int kPraisedBite = 5;

    bool init();
    // Counts a bite and shows its crumbs where it was taken.
    void ToolCompleteParticle(eng::Vec2 location);
    // The finished dish: sound and particle.
    void LevelComplete() override;
    int bites() const { return biteCount; }

protected:
    explicit EatingStage(const tavolette::DishTable& dish);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    // Erases the bite mask's shape at a point of the scene.
    void Bite(eng::Vec2 location);
    // Draws the items and the food, in the dish's order, into the freshly cleared picture.
    void FillTarget();
    // The sprite whose box is bite area `c` (a category number; 1 is the plate's hit area).
    eng::Node* biteArea(int c) const;

    const tavolette::DishTable& table;
    int biteCount = 0;
    eng::SpritePtr plate, plateHitArea, food, eatMask;
    eng::SpritePtr snackPlate, sauceBowlBack, sauceBowlFront;
    // [c] is category c's item on the table (2..N; the plate is `plate`).
    std::array<eng::SpritePtr, 6> itemSprites{};
    std::shared_ptr<eng::RenderTarget> eatTarget;
};
