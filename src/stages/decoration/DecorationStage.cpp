/*
 * Runs a decoration table: category buttons fly in, a tapped one brings down its panel of
 * thumbnails, and a tapped thumbnail dresses the dish. When each category has a choice, the Next
 * and camera buttons fly in, and the camera opens a photo card with its own exits. What differs
 * between stages comes from the decoration settings and the build hooks called in init. Opacity
 * serves as a lock: a button or panel reacts at 255 and rests at 254. Categories and items count
 * from 1, while decoration.categories counts from 0.
 */
#include "stages/decoration/DecorationStage.h"

#include <algorithm>

#include "Action.h"
#include "Engine.h"
#include "app/CommonClass.h"
#include "app/Globals.h"
#include "app/GrownUpGate.h"
#include "app/SceneRegistry.h"
#include "app/Settings.h"

using namespace eng;
using tavolette::named;
using tavolette::playEffect;

namespace {
// Changes the lock value from within a sequence, so a button can open at the very end of its
// flight. The node is held as a bare pointer and must outlive the action.
ActionPtr opacityTo(Node* n, int opacity) {
    return act::callBack([n, opacity] { n->setOpacity(opacity); });
}
}  // namespace

bool DecorationStage::init() {
    // The background has to be named before initStage, and the sprite is already used a few lines
    // further down.
    values.background = "Decoration_bg.png";
    if (!initStage()) return false;
    const int N = categoryCount();
    // The arrays are indexed by category from 1 to N, so a table with no category or with too many
    // is refused before anything is built from it.
    if (N < 1 || N > kMaxCategories) return false;

    if (decoration.enterOnStart)
        background->runAction(
            act::sequence({act::delay(1.0f), act::callBack([this] { sayLine("z_Decorationtime.mp3"); })}));

    buildScenery();

    addNextButton();
    nextButton->setName("nextButton");
    // 254 also tells applyItem that the stage has not been completed yet.
    nextButton->setOpacity(254);
    cameraButton = named(Sprite::create("BT_camera.png"), "cameraButton");
    cameraButton->setScale(scaleX, scaleY);
    cameraButton->setPosition(2705, 760);
    cameraButton->setOpacity(254);
    addChild(cameraButton, 100);
    cameraButton->runAction(tavolette::pulseForever(scaleX, scaleY));

    for (int c = 1; c <= N; ++c) {
        const Category& cat = decoration.categories[c - 1];
        categoryButtons[c] = named(Sprite::create(cat.button), "categoryButtons", c);
        categoryButtons[c]->setScale(scaleX, scaleY);
        // On this screen the buttons are flattened to 0.8 of their height; openCategory ends its
        // press with the same size.
        if (ISIPHONE5) categoryButtons[c]->setScaleY(0.8f * scaleY);
        categoryButtons[c]->setOpacity(254);
        categoryButtons[c]->setPosition(design(cat.startX, -1242));
        addChild(categoryButtons[c], 10);

        // A category without a first picture still gets a sprite, an empty one, so that applyItem
        // has something to put the chosen picture on.
        decorSprites[c] = named(cat.decorImage.empty() ? Sprite::create() : Sprite::create(cat.decorImage),
                                "decorSprites", c);
        decorSprites[c]->setScale(scaleX, scaleY);
        decorSprites[c]->setPosition(design(cat.decorPosition.x, cat.decorPosition.y));
        decorSprites[c]->setOpacity(254);
        // Where the table marks a choice by visibility, a sprite that starts visible counts as
        // chosen from the beginning.
        decorSprites[c]->setVisible(cat.decorVisible);
        addChild(decorSprites[c], cat.decorZ);
    }

    buildDish();
    SetPanel();

    sparkle = named(ParticleEffect::create("Decoration.plist"), "sparkle");
    sparkle->setScale(scaleX, scaleY);
    sparkle->setPosition(design(384, 512));
    sparkle->setVisible(false);
    addChild(sparkle, 100000);

    buildOverlays();

    // Without enterOnStart the buttons stay below the screen until something else calls
    // MainButtonCome.
    if (decoration.enterOnStart)
        runAction(act::sequence({act::delay(0.5f), act::callBack([this] { MainButtonCome(); })}));
    SetCamera();
    return true;
}

void DecorationStage::SetPanel() {
    const tavolette::ThumbnailStrip strip = this->strip();
    for (int c = 1; c <= categoryCount(); ++c) {
        const Category& cat = decoration.categories[c - 1];
        itemPanels[c] = named(Sprite::create("grid.png"), "itemPanels", c);
        // The panels wait above the screen at full opacity. Their 255 is half of what onTouchBegan
        // asks for before it opens a category.
        itemPanels[c]->setPosition(design(384, 2703));
        itemPanels[c]->setScale(scaleX, scaleY);
        itemPanels[c]->setOpacity(255);
        addChild(itemPanels[c]);

        itemLists[c] = strip.create(itemPanels[c].get(), "itemLists[" + std::to_string(c) + "]");

        for (int n = 1; n <= kItems; ++n) {
            auto thumb = named(ButtonWidget::create(eng::format(cat.thumbnails.c_str(), n)), "itemButtons", c, n);
            thumb->setPosition(strip.cellPosition(n));
            thumb->addTouchEventListener([this](ButtonWidget* s, TouchEventType t) { event(s, t); });
            // The thumbnail hangs in the scrolling list and the badge on the thumbnail, so both
            // travel with the row.
            itemLists[c]->addChild(thumb, 4);
            itemButtons[c][n] = thumb;

            auto badge = named(ButtonWidget::create("video_btn.png"), "videoBadges", c, n);
            Size ts = thumb->getContentSize();
            badge->setPosition(ts.width / 2, ts.height / 2);
            badge->setScale(0.7f);
            badge->addTouchEventListener([this](ButtonWidget* s, TouchEventType t) { event(s, t); });
            thumb->addChild(badge, 4);
            videoBadges[c][n] = badge;

            // Even items are always free; odd ones only once their video has been asked for in this visit.
            if (n % 2 == 0) {
                // Whether an item is free is read from its badge from here on: event and
                // promptItem look at the badge's visibility, not at this flag. Item 4 is free at
                // once, while item 3 shows its badge unless its flag was already set.
                JuiceVideoAdd[c][n] = 1;
                badge->setVisible(false);
            } else if (JuiceVideoAdd[c][n]) {
                badge->setVisible(false);
            }
        }
    }
}

void DecorationStage::MainButtonCome() {
    // A negative delay means that no announcement is made here.
    if (decoration.announceDelayInButtonsCome >= 0)
        background->runAction(act::sequence({act::delay(decoration.announceDelayInButtonsCome),
                                             act::callBack([this] { sayLine("z_Decorationtime.mp3"); })}));
    for (int c = 1; c <= categoryCount(); ++c) {
        const Category& cat = decoration.categories[c - 1];
        // The fade of zero length comes after the flight and lifts the button from 254 to 255, so
        // it cannot be opened while it is still moving.
        categoryButtons[c]->runAction(act::sequence({act::moveTo(1.0f, design(cat.restX, 242)), act::fadeIn(0)}));
    }
    // Once the buttons have landed; "It's decoration time!" is the first category's line.
    runAction(act::sequence({act::delay(1.0f), act::callBack([this] { promptCategory(true); })}));
}

void DecorationStage::promptCategory(bool announced) {
    if (photoOpen) return;
    // Points to the first category without a choice, in table order. If all are chosen or the
    // photo card is up, there is no prompt.
    for (int c = 1; c <= categoryCount(); ++c)
        if (!isChosen(c)) {
            promptTap("z_TapButton.mp3", categoryButtons[c].get(), announced);
            if (announced) promptHeardAs("z_Decorationtime.mp3");
            return;
        }
}

void DecorationStage::promptItem() {
    const int c = currentPanel;
    if (c < 1 || c > categoryCount() || photoOpen) return;
    // An item in sight that is free to take.
    std::vector<Node*> free;
    for (int n = 1; n <= kItems; ++n)
        if (itemButtons[c][n] && videoBadges[c][n] && !videoBadges[c][n]->isVisible())
            free.push_back(itemButtons[c][n].get());
    // An item the child can see is preferred. If the free ones are all scrolled out of sight, the
    // first of them is used, and with no free item the hand stays away.
    Node* shown = firstInView(free, itemLists[c].get());
    if (!shown && !free.empty()) shown = free.front();
    if (shown) promptTap("z_PickOne.mp3", shown);
}

void DecorationStage::openCategory(int c) {
    playEffect("tap.mp3");
    float uniform = (scaleX + scaleY) / 2;
    // The press shrinks the button to 0.7 and lets it rest at 0.8 of the mean scale. With
    // ISIPHONE5 a third step restores the flattened shape it had at the start.
    std::vector<ActionPtr> press = {act::scaleTo(0.2f, 0.7f * uniform), act::scaleTo(0.2f, 0.8f * uniform)};
    if (ISIPHONE5) press.push_back(act::scaleTo(0.2f, scaleX, 0.8f * scaleY));
    categoryButtons[c]->runAction(act::sequence(press));
    PanelIn(c);
    for (int k = 1; k <= categoryCount(); ++k) {
        // Buttons and panels are all locked until the timer in ScrollMove opens them again, so no
        // second category can be opened while this panel is on its way.
        categoryButtons[k]->setOpacity(254);
        itemPanels[k]->setOpacity(254);
    }
}

void DecorationStage::PanelIn(int c) {
    if (c < 1 || c > categoryCount()) return;
    Vec2 park = design(decoration.panelPark.x, decoration.panelPark.y);
    // Every panel is sent to the parking place, the wanted one too; that one comes down after
    // panelDelay. A panelDelay shorter than panelParkTime would have two moves pulling at the same
    // panel.
    for (int k = 1; k <= categoryCount(); ++k) itemPanels[k]->runAction(act::moveTo(decoration.panelParkTime, park));
    itemPanels[c]->runAction(act::sequence({act::delay(decoration.panelDelay), act::moveTo(1.0f, design(384, 785)),
                                            act::callBack([this] { ScrollMove(); }),
                                            act::callBack([this] { PlayVocal(); })}));
    // Set at once, not when the panel lands, so the delayed callbacks already see the newest
    // choice.
    currentPanel = c;
}

void DecorationStage::ScrollMove() {
    const tavolette::ThumbnailStrip strip = this->strip();
    // The teaser swings the row four and a half cells to the left and back: with cells 100 wide
    // that is 450 units. Both moves aim at places worked out from the strip, so a swing begun
    // midway still ends at home.
    const Vec2 shift{4.5f * strip.cell.width, 0};
    for (int c = 1; c <= categoryCount(); ++c)
        for (int n = 1; n <= kItems; ++n) {
            const Vec2 home = strip.cellPosition(n);
            itemButtons[c][n]->runAction(act::sequence({act::moveTo(1.0f, home - shift), act::moveTo(1.0f, home)}));
        }
    // The row reacts again once the teaser is over; with the photo card up it stays locked.
    Node* timer = itemPanels[categoryCount() >= 2 ? 2 : 1].get();
    timer->runAction(act::sequence({act::delay(decoration.unlockDelay), act::callBack([this] {
                                        for (int k = 1; k <= categoryCount(); ++k) {
                                            itemPanels[k]->setOpacity(255);
                                            if (!photoOpen) categoryButtons[k]->setOpacity(255);
                                        }
                                    })}));
}

void DecorationStage::PlayVocal() {
    // Silences what is still playing, so that the category's line is not spoken over another
    // sound.
    tavolette::stopAllEffects();
    if (currentPanel < 1 || currentPanel > categoryCount()) return;
    const std::string& voice = decoration.categories[currentPanel - 1].voice;
    if (!voice.empty()) sayLine(voice);
    // Once the thumbnails have swung to show that they scroll, the child is asked to pick one.
    const int shown = currentPanel;
    endPrompt();
    // The 2 s match the two moves of 1 s in ScrollMove. The check drops the request if another
    // category has been opened in the meantime.
    tavolette::delayThen(itemPanels[shown].get(), 2.0f, [this, shown] {
        if (currentPanel == shown) promptItem();
    });
}

void DecorationStage::event(ButtonWidget* sender, TouchEventType type) {
    // Thumbnails and badges share this listener, and only the lifting of the finger counts.
    if (type != TouchEventType::Ended || !sender) return;
    for (int c = 1; c <= categoryCount(); ++c) {
        for (int n = 1; n <= kItems; ++n) {
            ButtonWidget* thumb = itemButtons[c][n].get();
            ButtonWidget* badge = videoBadges[c][n].get();
            // The break leaves only the inner loop. The walk goes on through the other categories,
            // but the sender is a single widget and matches nothing there.
            if (sender == thumb && !badge->isVisible()) {
                applyItem(c, n);
                if (!decoration.walkGoesOnWithNextItem) break;
                continue;
            }
            if ((sender == thumb || sender == badge) && badge->isVisible()) {
                // Asked afresh on each tap of a locked item, just before IsAdLoaded decides
                // between the video and the wiggle.
                CommonClass::IsAddLoaded();
                // A second tap while the unlock (or the wiggle) is on its way asks for no second video.
                if (IsAdLoaded && badge->getNumberOfRunningActions() == 0)
                    badge->runAction(act::sequence(
                        {act::delay(0.01f), act::callBack([] { CommonClass::showVideoAd(); }), act::hide()}));
                else if (!IsAdLoaded && badge->getNumberOfRunningActions() == 0)
                    WiggleBadge(badge);
                if (!decoration.walkGoesOnWithNextItem) break;
            }
        }
    }
}

// No video to unlock it with: the badge shakes its head, softly, so the tap is answered all the same.
void DecorationStage::WiggleBadge(ButtonWidget* badge) {
    // The swings die down from 14 degrees to 0 in 0.41 s and end upright. Further taps in that
    // time get no answer, because the badge has an action running.
    playEffect("locked.mp3");
    badge->runAction(act::sequence({act::rotateTo(0.07f, -14), act::rotateTo(0.1f, 12), act::rotateTo(0.1f, -8),
                                    act::rotateTo(0.08f, 4), act::rotateTo(0.06f, 0)}));
}

bool DecorationStage::isChosen(int c) const {
    const SpritePtr& s = decorSprites[c];
    if (!s) return false;
    // The table picks which property marks a choice. In opacity mode a sprite may be in plain view
    // at 254 and still count as not chosen.
    return decoration.chosenMark == ChosenMark::Visible ? s->isVisible() : s->getOpacity() == 255;
}

bool DecorationStage::allChosen() const {
    for (int c = 1; c <= categoryCount(); ++c)
        if (!isChosen(c)) return false;
    return true;
}

void DecorationStage::applyItem(int c, int n) {
    const Category& cat = decoration.categories[c - 1];
    playEffect("particle.mp3");
    // In visibility mode this line is the mark itself; in opacity mode the mark follows further
    // down. Both must be set before allChosen is asked.
    decorSprites[c]->setVisible(true);
    sparkle->setVisible(true);
    // Restarts the burst, so that a second choice sparkles again even if the first one has not
    // died away.
    sparkle->resetSystem();
    sparkle->setPosition(decorSprites[c]->getPosition());
    applyItemExtras(c, n);
    std::string image = eng::format(cat.chosenImage.c_str(), n);
    decorSprites[c]->setTexture(image);
    // The copy on the photo card is optional, hence the test for null.
    if (decoration.choiceUpdatesPhoto && photoDecorSprites[c]) photoDecorSprites[c]->setTexture(image);
    if (decoration.chosenMark == ChosenMark::Opacity) decorSprites[c]->setOpacity(255);
    // A category may name a variable that remembers the chosen number.
    if (cat.choice) *cat.choice = n;

    if (!allChosen()) promptCategory();
    // A changed choice on a finished stage must not celebrate again. With enableNextOnChoice the
    // 255 closes this door at once; otherwise it stays open until Next has landed, and a choice
    // made before that restarts the flight.
    if (allChosen() && nextButton->getOpacity() == 254) {
        if (decoration.enableNextOnChoice) nextButton->setOpacity(255);
        runAction(act::sequence({act::delay(0.1f), act::callBack([this] { LevelComplete(); })}));
    }
}

void DecorationStage::LevelComplete() {
    playEffect("LevelComplete.mp3");
    levelParticle = named(ParticleEffect::create("LevelCompletionParticle.plist"), "levelParticle");
    levelParticle->setScale(scaleX, scaleY);
    levelParticle->setPosition(design(397, 437));
    // Over the table and the Next button, under the settings overlay (1000): the confetti never hides the gear.
    addChild(levelParticle, 900);

    // A completion while the buttons are still flying starts their flight again from where they are.
    if (nextFlight) nextButton->stopAction(nextFlight.get());
    if (cameraFlight) cameraButton->stopAction(cameraFlight.get());
    // The button opens when it lands, not before: 255 comes after the 2 s move, the same 2 s that
    // promptNextWhenLanded is given.
    nextFlight = act::sequence({act::moveTo(2.0f, design(705, 860)), opacityTo(nextButton.get(), 255)});
    cameraFlight = act::sequence({act::moveTo(2.0f, design(705, 760)), opacityTo(cameraButton.get(), 255)});
    nextButton->runAction(nextFlight);
    cameraButton->runAction(cameraFlight);
    promptNextWhenLanded(2.0f);
}

void DecorationStage::SetCamera() {
    photoShade = named(Sprite::create("black_screen.png"), "photoShade");
    photoShade->setPosition(design(384, 512));
    photoShade->setScale(scaleX, scaleY);
    photoShade->setVisible(false);
    // The shade and the card lie above the sparkle at 100000 and above the confetti at 900.
    addChild(photoShade, 200000);
    // Under the shade, the bare room: beside the card the dish is not seen twice, only the dimmed wall and cloth.
    auto room = named(Sprite::create("Decoration_bg.png"), "photoRoom");
    room->setPosition(photoShade->getContentSize().width / 2, photoShade->getContentSize().height / 2);
    photoShade->addChild(room, -1);

    photoCard = named(Sprite::create("black_screen.png"), "photoCard");
    photoCard->setPosition(design(384, 512));
    photoCard->setScale(scaleX, scaleY);
    addChild(photoCard, 200000);
    // The card is complete but has no size until openPhotoCard lets it grow.
    photoCard->setScale(0);

    // The card is the framed photo alone: its own shade picture stays out of sight, the table picture reaches
    // only under the middle of the frame's border, and the title board hangs inside the frame's opening.
    photoCard->setOpacity(0);
    photoFrame = named(Sprite::create("photo_frame.png"), "photoFrame");
    photoFrame->setPosition(384, 512);
    photoFrame->setScale(kPhotoFrameScale);
    const Size frame = photoFrame->getContentSize();
    const bool hasFrame = frame.width > 0 && frame.height > 0;

    auto cardBg = named(Sprite::create("Decoration_bg.png"), "photoBackground");
    cardBg->setPosition(384, 512);
    const Size bg = cardBg->getContentSize();
    if (hasFrame && bg.width > 0 && bg.height > 0) {
        const float inset = 2 * kPhotoFrameBackgroundInset * kPhotoFrameScale;
        // The picture is fitted to the frame less an inset on both sides. With a frame 700 wide, a
        // frame scale of 1 and an inset of 20 it becomes 660 wide. If either picture has no size,
        // the scale stays as it is and nothing is divided by zero.
        cardBg->setScale((frame.width * kPhotoFrameScale - inset) / bg.width,
                         (frame.height * kPhotoFrameScale - inset) / bg.height);
    }
    photoCard->addChild(cardBg);

    auto title = named(Sprite::create("MainScreen_Title.png"), "photoTitle");
    float titleY = 871;
    if (hasFrame) {
        const float openingTop = 512 + (frame.height / 2 - kPhotoFrameBorder) * kPhotoFrameScale;
        // 871 is the highest the title may hang. If the opening ends at 900 and the title is 200
        // high, its half height at scale 0.7 is 70, so it moves down to 900 - 8 - 70 = 822.
        titleY = std::min(titleY, openingTop - 8 - title->getContentSize().height * 0.7f / 2);
    }
    title->setPosition(384, titleY);
    title->setScale(0.7f);
    photoCard->addChild(title);
    auto title2 = named(Sprite::create("MainScreen_Title2.png"), "photoTitle2");
    title2->setPosition(384, titleY);
    title2->setScale(0.7f);
    photoCard->addChild(title2);

    // The contents go in beneath the frame at 100 and the buttons at 101, so a photoZ has to stay
    // below 100 for the frame to cover its edges.
    buildPhotoContents();

    photoCard->addChild(photoFrame, 100);

    auto cardButton = [this](const char* file, const char* name, float x) {
        auto b = named(Sprite::create(file), name);
        // Places are in the card's own space, 200 units apart around its middle at 384, and grow
        // with the card.
        b->setPosition(x, 0);
        b->setOpacity(255);
        photoCard->addChild(b, 101);
        return b;
    };
    photoMenuButton = cardButton("BT_menu.png", "photoMenuButton", 184);
    photoRateButton = cardButton("BT_rateus.png", "photoRateButton", 384);
    photoNextButton = cardButton("Next.png", "photoNextButton", 584);
}

void DecorationStage::buildPhotoContents() { addPhotoDecorCopies(); }

void DecorationStage::addPhotoDecorCopies() {
    for (int c = 1; c <= categoryCount(); ++c) {
        const Category& cat = decoration.categories[c - 1];
        photoDecorSprites[c] = named(Sprite::create(), "photoDecorSprites", c);
        // The position is used without design() because the card carries the screen scale for all
        // its children. The sprites stay empty until a choice gives them a picture.
        photoDecorSprites[c]->setPosition(cat.decorPosition);
        photoDecorSprites[c]->setOpacity(254);
        photoCard->addChild(photoDecorSprites[c], cat.photoZ);
    }
}

void DecorationStage::openPhotoCard() {
    playEffect("clock.mp3");
    onCameraOpening();
    cameraButton->stopAllActions();
    nextButton->stopAllActions();
    // The flights have just been stopped with everything else, so their handles are dropped too
    // and no later completion tries to stop them again.
    nextFlight.reset();
    cameraFlight.reset();
    cameraButton->setOpacity(254);
    for (int c = 1; c <= categoryCount(); ++c) categoryButtons[c]->setOpacity(254);
    // With the buttons at 254, touches beside the card no longer reach the table below.
    nextButton->setOpacity(254);
    SETTINGTOUCH = 0;
    // Also keeps promptCategory and promptItem quiet and stops a running ScrollMove timer from
    // unlocking the category buttons under the card.
    photoOpen = true;
    endPrompt();
    // Once the card has opened, its Next is the way on; the hand stands above the card.
    tavolette::delayThen(photoShade.get(), 1.2f, [this] {
        promptTap("z_TapNext.mp3", photoNextButton.get());
        if (tapHand) tapHand->setLocalZOrder(photoCard->getLocalZOrder() + 1);
    });
    photoShade->setVisible(true);
    // The card first overshoots to 0.9 of the screen scale and then settles at 0.7.
    photoCard->runAction(
        act::sequence({act::easeElasticInOut(act::scaleTo(1.0f, 0.9f * scaleX, 0.9f * scaleY), 0.3f),
                       act::easeElasticInOut(act::scaleTo(0.1f, 0.7f * scaleX, 0.7f * scaleY), 0.3f)}));
}

void DecorationStage::pressPhotoButton(const SpritePtr& button, bool sound, std::function<void()> then) {
    if (sound) playEffect("tap.mp3");
    pressBounce(button.get(), std::move(then));
}

bool DecorationStage::onTouchBegan(Touch* touch, Event*) {
    const Vec2 p = touch->getLocation();

    // Opening one category sets all buttons to 254, so where two of them overlap, one touch still
    // opens just the first.
    for (int c = 1; c <= categoryCount(); ++c)
        if (categoryButtons[c]->getBoundingBox().containsPoint(p) && categoryButtons[c]->getOpacity() == 255 &&
            itemPanels[c]->getOpacity() == 255)
            openCategory(c);

    // An exit whose scene is not in the game yet leaves the way open for another try.
    const bool canGoOn = tavolette::sceneExists(values.nextScene);
    const bool canGoHome = tavolette::sceneExists("LevelScreen");

    // The leaving flag blocks a second exit while the scene change is under way.
    if (!leaving && nextButton->getBoundingBox().containsPoint(p) && nextButton->getOpacity() == 255) {
        leaving = canGoOn;
        pressNext();
    }

    if (!leaving && cameraButton->getBoundingBox().containsPoint(p) && cameraButton->getOpacity() == 255)
        openPhotoCard();

    if (photoOpen && !leaving) {
        // The card's buttons are its children, so the touch is turned into the card's space before
        // it is compared with their boxes.
        const Vec2 local = photoCard->convertToNodeSpace(p);
        if (photoNextButton->getBoundingBox().containsPoint(local) && photoNextButton->getOpacity() == 255) {
            leaving = canGoOn;
            // Opening the card had set this to 0; the table decides whether it is switched back on
            // the way out.
            if (decoration.photoNextRestoresSettingTouch) SETTINGTOUCH = 1;
            pressPhotoButton(photoNextButton, true, [this] { ChangeScene(); });
        }
        // Rating does not leave the stage, so the flag stays as it is and the other buttons go on
        // working.
        if (photoRateButton->getBoundingBox().containsPoint(local) && photoRateButton->getOpacity() == 255)
            pressPhotoButton(photoRateButton, decoration.rateButtonSound, [this] { RateUsLink(); });
        if (!leaving && photoMenuButton->getBoundingBox().containsPoint(local) &&
            photoMenuButton->getOpacity() == 255) {
            leaving = canGoHome;
            pressPhotoButton(photoMenuButton, true, [this] { GoTOLevel(); });
        }
    }
    return true;
}

void DecorationStage::GoTOLevel() {
    tavolette::replaceSceneWith("LevelScreen", 1.0f);
}

// The store address is read from the settings at the moment of the tap.
void DecorationStage::RateUsLink() { tavolette::openURLForGrownUps(tavolette::settings().storeUrl); }
