// The decoration scene every dish shares: category buttons at the bottom, a sliding panel of eight item
// thumbnails per category (odd items locked behind a rewarded video), the chosen items shown on the dish with a
// sparkle, the Next and camera buttons once every category has an item, and the framed photo card with its
// menu, rate and next buttons.
//
// A dish fills DecorationValues (its categories, cell width, timings and the few rules in which it differs)
// and the stage values (next scene, ad before it) in its constructor, and overrides the hooks for what only it
// has (its food, the juice's pour, extra photo copies). Everything else lives here once. The plate dishes take
// all of that from their row of the dish table (PlateDecorationStage); the juice fills it by hand (Juice_S3).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Widgets.h"
#include "stages/common/DishTable.h"
#include "stages/common/StageScene.h"
#include "stages/common/ThumbnailStrip.h"

class DecorationStage : public StageScene {
public:
    static constexpr int kMaxCategories = 5;
    static constexpr int kItems = 8;
    // The photo frame's picture is drawn at 1.3 on the card; its border is 36 of its pixels wide, and the
    // card's table picture reaches 21 of them in, under the middle of the border.
    static constexpr float kPhotoFrameScale = 1.3f;
    static constexpr float kPhotoFrameBorder = 36;
    static constexpr float kPhotoFrameBackgroundInset = 21;

    // A category's button, thumbnails, chosen picture, voice, global and place on the table.
    using Category = tavolette::DishCategory;

    enum class ChosenMark { Opacity, Visible };

    struct DecorationValues {
        std::vector<Category> categories;          // 1..N in order; N at most kMaxCategories
        float cellWidth = 160;                     // item list cells; the strip is 8 cells wide
        // Bringing a panel down: all panels go to the park, then the chosen one comes down.
        eng::Vec2 panelPark{384, 1703};            // design
        float panelParkTime = 0.5f;
        float panelDelay = 0.6f;                   // before the chosen panel starts down
        float unlockDelay = 2.02f;                 // from the teaser's start until the row reacts again
        // Entrance: the decorate voice after 1.0 s and the buttons after 0.5 s, unless the dish starts them itself.
        bool enterOnStart = true;
        float announceDelayInButtonsCome = -1;     // >= 0: MainButtonCome plays the decorate voice after this
        ChosenMark chosenMark = ChosenMark::Opacity;
        bool choiceUpdatesPhoto = true;            // the card's copies follow each choice
        bool enableNextOnChoice = true;            // the completing choice enables Next at once
        bool walkGoesOnWithNextItem = false;       // after a badge or item match, the walk goes on in the category
        bool rateButtonSound = false;              // the card's rate button plays "tap.mp3"
        bool photoNextRestoresSettingTouch = false;
    };

    bool init();

    // Builders run by init.
    void SetPanel();
    void SetCamera();

    // Panels.
    void PanelIn(int category);
    void ScrollMove();
    void PlayVocal();
    // Every thumbnail and badge reports here; only touch-ended events act.
    void event(eng::ButtonWidget* sender, eng::TouchEventType type);
    void MainButtonCome();

    void LevelComplete() override;
    void GoTOLevel();
    void RateUsLink();

    int categoryCount() const { return static_cast<int>(decoration.categories.size()); }

protected:
    DecorationStage() = default;
    // The stage values of the dish (one designated-initialiser block).
    explicit DecorationStage(StageValues v) : StageScene(std::move(v)) {}

    DecorationValues decoration;

    // Hooks of the dish.
    // Sprites added before the Next and camera buttons (the juice's glass and jug, a bowl's back...).
    virtual void buildScenery() {}
    // Sprites added after the category buttons and decor sprites (the food, a bowl's front...).
    virtual void buildDish() {}
    // Sprites added after the sparkle (the juice's hint hand).
    virtual void buildOverlays() {}
    // The card's contents between its titles and its frame. Default: addPhotoDecorCopies.
    virtual void buildPhotoContents();
    // Extra work of a choice, right after the decor sprite and the sparkle are shown.
    virtual void applyItemExtras(int category, int item) {}
    // Runs first when the camera is tapped.
    virtual void onCameraOpening() {}

    // The child is asked to open the first category that has no item yet, or to pick an item in the open one.
    void promptCategory(bool announced = false);
    void promptItem();

    void addPhotoDecorCopies();
    bool isChosen(int category) const;
    bool allChosen() const;
    void applyItem(int category, int item);
    void WiggleBadge(eng::ButtonWidget* badge);  // a locked item tapped with no video to offer
    void openCategory(int category);
    void openPhotoCard();
    void pressPhotoButton(const eng::SpritePtr& button, bool sound, std::function<void()> then);
    // The item lists' strip: eight cells of the dish's width.
    tavolette::ThumbnailStrip strip() const { return {{decoration.cellWidth, 90}, kItems}; }

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    // Arrays are 1-based like the node names: [0] stays empty.
    std::array<eng::SpritePtr, kMaxCategories + 1> categoryButtons{};
    std::array<eng::SpritePtr, kMaxCategories + 1> itemPanels{};
    std::array<std::shared_ptr<eng::ScrollView>, kMaxCategories + 1> itemLists{};
    std::array<std::array<std::shared_ptr<eng::ButtonWidget>, kItems + 1>, kMaxCategories + 1> itemButtons{};
    std::array<std::array<std::shared_ptr<eng::ButtonWidget>, kItems + 1>, kMaxCategories + 1> videoBadges{};
    std::array<eng::SpritePtr, kMaxCategories + 1> decorSprites{};
    std::array<eng::SpritePtr, kMaxCategories + 1> photoDecorSprites{};
    int currentPanel = 0;
    std::shared_ptr<eng::ParticleEffect> sparkle;
    eng::SpritePtr cameraButton;
    eng::SpritePtr photoShade, photoCard, photoFrame, photoMenuButton, photoRateButton, photoNextButton;

    // Once the card is up the category row stays locked, and once an exit is pressed nothing else leaves.
    bool photoOpen = false;
    bool leaving = false;
    // The flights of LevelComplete, kept so that a new completion restarts them from where the buttons are.
    eng::ActionPtr nextFlight, cameraFlight;
};
