// What each plate dish (pancakes, omelette, egg toast, bacon and ham) is dressed with and how it lies on the
// table: its decoration categories with their buttons, thumbnails, chosen pictures, voices and places, its own
// food picture, and how its eating stage lays it out again and where it can be bitten. The decoration scene
// and the eating scene of a dish both read their dish's row, so a category is written once for both.
#pragma once

#include <string>
#include <vector>

#include "Geometry.h"

namespace tavolette {

// A picture on the table: design position (local where its owner says so) and z-order.
struct TablePicture {
    std::string image;
    eng::Vec2 position;
    int z = 0;
};

// One decoration category.
struct DishCategory {
    std::string button;          // "BT_plate.png"
    float startX = 384;          // design x of the button below the screen
    float restX = 384;           // design x of the button in the row at y 242
    std::string thumbnails;      // one %d: the item number 1..8
    std::string chosenImage;     // one %d: the item number 1..8
    std::string voice;           // spoken when the category's panel comes down
    int* choice = nullptr;       // the global that keeps the chosen item
    eng::Vec2 decorPosition{384, 512};  // design, on the decoration table
    int decorZ = 0;
    std::string decorImage;      // shown before anything is chosen ("Omlet3_plate.png"); empty: nothing
    bool decorVisible = true;
    int photoZ = 0;              // z of the photo card's copy
    // What the choice brings out besides the item itself.
    enum class Extra { None, SauceBowl, SnackPlate };
    Extra extra = Extra::None;
    eng::Vec2 eatPosition{384, 512};    // design, on the eating table
};

// The sauce bowl and the snacks' small plate on the right of the table (egg toast, omelette, bacon and ham).
inline const TablePicture kSnackPlate{"Deco_Snake_Use_Plate.png", {593, 590}, 0};
inline const TablePicture kSauceBowlBack{"Deco_Souce_Use_BowlBack.png", {593, 430}, 0};
inline const TablePicture kSauceBowlFront{"Deco_Souce_Use_BowlFront.png", {593, 430}, 200};

struct DishTable {
    std::string decorationScene, eatingScene;
    std::vector<DishCategory> categories;  // 1..N; category 1 is the plate

    // Decoration.
    TablePicture food;                  // the dish's own picture, on the scene (local in the plate when foodOnPlate)
    bool foodOnPlate = false;           // the pancakes lie on the plate sprite as its child
    bool foodFirst = false;             // the food is laid on the table before the snack plate and the bowl
    int photoFoodZ = 0;                 // the food's copy on the photo card
    bool tableProps = false;            // the sauce bowl and the snack plate
    bool interstitialAfterDecoration = true;
    bool rateButtonSound = false;       // the card's rate button plays "tap.mp3"
    bool photoNextRestoresSettingTouch = false;

    // Eating: the plate is category 1's chosen picture at its eatPosition, its hit area the same picture
    // raised by hitAreaRaise; the food at eatFood; the items at their eatPosition.
    float hitAreaRaise = 30;
    eng::Vec2 eatFood;
    std::vector<int> eatDrawOrder;      // into the edible picture: category numbers, 0 for the food
    std::vector<int> biteAreas;         // tested in this order: category numbers, 1 for the plate's hit area

    const DishCategory& category(int c) const { return categories[static_cast<size_t>(c - 1)]; }
    int categoryCount() const { return static_cast<int>(categories.size()); }
};

const DishTable& pancakeTable();
const DishTable& omeletteTable();
const DishTable& eggToastTable();
const DishTable& baconHamTable();
// Every row, for tests and tools that walk all plate dishes.
std::vector<const DishTable*> dishTables();

}  // namespace tavolette
