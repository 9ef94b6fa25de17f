#include "stages/decoration/PlateDecoration.h"

#include "Engine.h"

using namespace eng;
using tavolette::DishCategory;
using tavolette::named;
using tavolette::TablePicture;

PlateDecorationStage::PlateDecorationStage(const tavolette::DishTable& dish)
    : DecorationStage({
          .background = "Decoration_bg.png",
          .nextScene = dish.eatingScene,
          .adBeforeNext = dish.interstitialAfterDecoration ? Ad::Full : Ad::None,
      }),
      table(dish) {
    decoration.categories = dish.categories;
    decoration.rateButtonSound = dish.rateButtonSound;
    decoration.photoNextRestoresSettingTouch = dish.photoNextRestoresSettingTouch;
}

// The bowl's back and the snacks' plate lie under the items chosen into them, so they come first; the toast
// and the bacon and ham (drawn above any plate) come before them.
void PlateDecorationStage::buildScenery() {
    if (table.foodFirst && !table.foodOnPlate) {
        const TablePicture& food = table.food;
        dish = addSprite(food.image, "dish", design(food.position.x, food.position.y), food.z);
    }
    if (!table.tableProps) return;
    auto prop = [this](const TablePicture& p, const char* name) {
        auto s = addSprite(p.image, name, design(p.position.x, p.position.y), p.z);
        s->setVisible(false);
        return s;
    };
    snackPlate = prop(tavolette::kSnackPlate, "snackPlate");
    sauceBowlBack = prop(tavolette::kSauceBowlBack, "sauceBowlBack");
}

void PlateDecorationStage::buildDish() {
    const TablePicture& food = table.food;
    if (table.foodOnPlate) {
        // A child of the plate: a new plate is laid under the pancakes.
        dish = named(Sprite::create(food.image), "dish");
        dish->setPosition(food.position);
        decorSprites[1]->addChild(dish, food.z);
    } else if (!dish) {
        dish = addSprite(food.image, "dish", design(food.position.x, food.position.y), food.z);
    }
    if (table.tableProps) {
        const TablePicture& front = tavolette::kSauceBowlFront;
        sauceBowlFront = addSprite(front.image, "sauceBowlFront", design(front.position.x, front.position.y), front.z);
        sauceBowlFront->setVisible(false);
    }
}

void PlateDecorationStage::applyItemExtras(int c, int) {
    switch (table.category(c).extra) {
        case DishCategory::Extra::SauceBowl:
            if (sauceBowlBack) sauceBowlBack->setVisible(true);
            if (sauceBowlFront) sauceBowlFront->setVisible(true);
            break;
        case DishCategory::Extra::SnackPlate:
            if (snackPlate) snackPlate->setVisible(true);
            break;
        case DishCategory::Extra::None:
            break;
    }
}

// The card shows the dish as it is dressed: the bowl and the snack plate stand on it from the start (the card
// opens only once everything is chosen), the items' copies follow every choice.
void PlateDecorationStage::buildPhotoContents() {
    auto copy = [this](const TablePicture& p, const char* name, int z) {
        auto s = named(Sprite::create(p.image), name);
        s->setPosition(p.position);
        photoCard->addChild(s, z);
        return s;
    };
    if (!table.foodOnPlate) photoDish = copy(table.food, "photoDish", table.photoFoodZ);
    if (table.tableProps) {
        photoSnackPlate = copy(tavolette::kSnackPlate, "photoSnackPlate", tavolette::kSnackPlate.z);
        photoSauceBowlBack = copy(tavolette::kSauceBowlBack, "photoSauceBowlBack", tavolette::kSauceBowlBack.z);
    }
    addPhotoDecorCopies();
    if (table.foodOnPlate) {
        photoDish = named(Sprite::create(table.food.image), "photoDish");
        photoDish->setPosition(table.food.position);
        photoDecorSprites[1]->addChild(photoDish, table.photoFoodZ);
    }
    if (table.tableProps)
        photoSauceBowlFront = copy(tavolette::kSauceBowlFront, "photoSauceBowlFront", tavolette::kSauceBowlFront.z);
}
