#include "stages/common/DishTable.h"

#include <initializer_list>

#include "app/Globals.h"

namespace tavolette {
namespace {

using Extra = DishCategory::Extra;

// The categories as they look in every dish that has them; a dish places them.
DishCategory plate(int* choice) {
    return {.button = "BT_plate.png", .thumbnails = "Deco_Plate_Pnl_%d.png", .chosenImage = "Deco_Plate_Use_%d.png",
            .voice = "dec_Plate.mp3", .choice = choice, .decorPosition = {224, 500}, .decorImage = "Omlet3_plate.png",
            .decorVisible = true, .eatPosition = {224, 500}};
}
DishCategory sauce(int* choice) {
    return {.button = "BT_sauce.png", .thumbnails = "Deco_Souce_Pnl_%d.png", .chosenImage = "Deco_Souce_Use_%d.png",
            .voice = "dec_Sauce.mp3", .choice = choice, .decorPosition = kSauceBowlBack.position,
            .decorVisible = false, .extra = Extra::SauceBowl, .eatPosition = kSauceBowlBack.position};
}
DishCategory snacks(int* choice) {
    return {.button = "BT_snacks.png", .thumbnails = "Deco_Snacks_Pnl_%d.png", .chosenImage = "Deco_Snake_Use_%d.png",
            .voice = "dec_Snacks.mp3", .choice = choice, .decorPosition = {593, 605}, .decorVisible = false,
            .extra = Extra::SnackPlate, .eatPosition = {593, 605}};
}
DishCategory meat(int* choice) {
    return {.button = "BT_meat.png", .thumbnails = "Deco_Meat_Pnl_%d.png", .chosenImage = "Deco_Meat_Use_%d.png",
            .voice = "dec_Meat.mp3", .choice = choice, .decorPosition = {147, 532}, .decorVisible = false,
            .eatPosition = {147, 532}};
}
// The thumbnails are spelt with a capital V, the chosen pictures with a small one.
DishCategory vegetable(int* choice) {
    return {.button = "BT_vegetable.png", .thumbnails = "Deco_Vegetable_Pnl_%d.png",
            .chosenImage = "Deco_vegetable_Use_%d.png", .voice = "dec_Vegetable.mp3", .choice = choice,
            .decorPosition = {282, 538}, .decorVisible = false, .eatPosition = {282, 538}};
}
DishCategory syrup(int* choice) {
    return {.button = "BT_syrup.png", .thumbnails = "Deco_Syrup_Pnl_%d.png", .chosenImage = "Deco_Syrup_Use_%d.png",
            .voice = "dec_Syrup.mp3", .choice = choice};
}
DishCategory fruit(int* choice) {
    return {.button = "BT_fruit.png", .thumbnails = "Deco_Fruite_Pnl_%d.png", .chosenImage = "Deco_Fruite_Use_%d.png",
            .voice = "dec_Fruit.mp3", .choice = choice};
}

// The category row: where each button waits below the screen and where it comes to rest.
void placeButtons(std::vector<DishCategory>& categories, std::initializer_list<float> startX,
                  std::initializer_list<float> restX) {
    size_t i = 0;
    for (float x : startX) categories[i++].startX = x;
    i = 0;
    for (float x : restX) categories[i++].restX = x;
}

// Plate, sauce and snacks: the egg toast and the bacon and ham, which differ only in their food.
DishTable plateSauceSnacks(int* plateChoice, int* sauceChoice, int* snacksChoice) {
    DishTable t;
    t.categories = {plate(plateChoice), sauce(sauceChoice), snacks(snacksChoice)};
    placeButtons(t.categories, {234, 384, 535}, {234, 384, 534});
    t.photoFoodZ = 20;
    t.foodFirst = true;
    t.tableProps = true;
    t.hitAreaRaise = 30;
    t.eatDrawOrder = {2, 3, 0};
    t.biteAreas = {3, 2, 1};
    return t;
}

DishTable makePancake() {
    DishTable t;
    t.decorationScene = "Pancake_S3";
    t.eatingScene = "Pancake_S4";
    t.categories = {plate(&PPLATE), syrup(&PSYRUP), fruit(&PFRUITE)};
    placeButtons(t.categories, {234, 384, 535}, {234, 384, 534});
    // The pancakes lie on the plate sprite itself, so a new plate slides in under them.
    t.categories[0].decorPosition = {384, 450};
    t.categories[0].decorZ = 10;
    t.categories[0].photoZ = 10;
    t.categories[0].eatPosition = {384, 400};
    t.categories[1].decorPosition = t.categories[2].decorPosition = {396, 590};
    t.categories[1].decorZ = t.categories[1].photoZ = 11;
    t.categories[2].decorZ = t.categories[2].photoZ = 12;
    t.categories[1].eatPosition = t.categories[2].eatPosition = {384, 570};
    t.food = {"Deco_plate_pancake.png", {208.5f, 180}, 0};
    t.foodOnPlate = true;
    t.photoFoodZ = 10;
    t.rateButtonSound = true;
    t.hitAreaRaise = 50;
    t.eatFood = {384, 450};
    t.eatDrawOrder = {0, 2, 3};
    t.biteAreas = {3, 2, 1};
    return t;
}

DishTable makeOmelette() {
    DishTable t;
    t.decorationScene = "Omlet_S3";
    t.eatingScene = "Omlet_S4";
    t.categories = {plate(&OPLATE), sauce(&OSOUCE), snacks(&OSNACKS), meat(&OMEAT), vegetable(&OVEG)};
    // The five buttons spread out sideways as they rise.
    placeButtons(t.categories, {184, 284, 384, 484, 584}, {104, 244, 384, 524, 664});
    // The omelette (2) on its plate (1), meat and vegetables (4) on the omelette, the sauce (3) inside its bowl.
    const int z[] = {1, 3, 0, 4, 4};
    for (size_t i = 0; i < t.categories.size(); ++i) t.categories[i].decorZ = t.categories[i].photoZ = z[i];
    t.food = {"Omlet3_plate_omlette.png", {227, 496}, 2};
    t.photoFoodZ = 2;
    t.tableProps = true;
    t.hitAreaRaise = 30;
    t.eatFood = t.food.position;
    t.eatDrawOrder = {2, 3, 0, 4, 5};
    t.biteAreas = {3, 2, 1};
    return t;
}

DishTable makeEggToast() {
    DishTable t = plateSauceSnacks(&EPLATE, &ESOUCE, &ESNACKS);
    t.decorationScene = "EggToast_S3";
    t.eatingScene = "EggToast_S4";
    t.food = {"Deco_plate_bread.png", {240, 500}, 200};  // above whatever plate is chosen
    t.eatFood = t.food.position;
    return t;
}

DishTable makeBaconHam() {
    DishTable t = plateSauceSnacks(&BPLATE, &BSOUCE, &BSNACKS);
    t.decorationScene = "BaconHam_S2";
    t.eatingScene = "BaconHam_S3";
    t.food = {"Deco_bacon_ham.png", {224, 500}, 200};  // above whatever plate is chosen
    t.eatFood = t.food.position;
    // This dish shows no interstitial anywhere; its card's rate button taps and its Next gives the settings back.
    t.interstitialAfterDecoration = false;
    t.rateButtonSound = true;
    t.photoNextRestoresSettingTouch = true;
    return t;
}

}  // namespace

const DishTable& pancakeTable() {
    static const DishTable t = makePancake();
    return t;
}
const DishTable& omeletteTable() {
    static const DishTable t = makeOmelette();
    return t;
}
const DishTable& eggToastTable() {
    static const DishTable t = makeEggToast();
    return t;
}
const DishTable& baconHamTable() {
    static const DishTable t = makeBaconHam();
    return t;
}

std::vector<const DishTable*> dishTables() {
    return {&pancakeTable(), &omeletteTable(), &eggToastTable(), &baconHamTable()};
}

}  // namespace tavolette
