// The decoration scene of a plate dish (pancakes, omelette, egg toast, bacon and ham), built from the dish's
// row of the dish table: its categories, its food, the sauce bowl and the snacks' plate where the dish has
// them, and the photo card's copies of all of these. The four scene classes only name their row.
#pragma once

#include "stages/common/DishTable.h"
#include "stages/decoration/DecorationStage.h"

class PlateDecorationStage : public DecorationStage {
protected:
    explicit PlateDecorationStage(const tavolette::DishTable& dish);

    void buildScenery() override;
    void buildDish() override;
    void buildPhotoContents() override;
    void applyItemExtras(int category, int item) override;

    const tavolette::DishTable& table;
    // `dish` is the food itself (on the plate sprite for the pancakes).
    eng::SpritePtr dish, snackPlate, sauceBowlBack, sauceBowlFront;
    eng::SpritePtr photoDish, photoSnackPlate, photoSauceBowlBack, photoSauceBowlFront;
};
