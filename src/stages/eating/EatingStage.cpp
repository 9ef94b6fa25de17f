/*
 * Lays a dish on the table, copies its edible sprites into one render target and rubs holes in
 * that picture as taps land. init() has to place the sprites before FillTarget(), which draws
 * those same sprites and passes over missing ones. A touch is offered to Next first and then
 * tested against the bite areas; a hit is counted by ToolCompleteParticle() and then erased by
 * Bite() at the same point. The mask sprite is shared: FillTarget() gives it the erasing blend,
 * and a bite only moves and draws it.
 */
#include "stages/eating/EatingStage.h"

#include "Action.h"
#include "Engine.h"
#include "FrameMarks.h"
#include "ParticleEffect.h"
#include "app/Globals.h"

using namespace eng;
using tavolette::DishCategory;
using tavolette::named;
using tavolette::playEffect;
using tavolette::TablePicture;

namespace {
// Sprites drawn only into the edible picture lie behind the background.
constexpr int kBehindTable = -1;
// Further back than the edible sprites: the hit area serves through its bounding box and is not
// drawn into the picture.
constexpr int kHitAreaZ = -3;

// The image name is used as a format that takes the choice's number: choice 3 gives picture 3, and
// no choice gives picture 1.
std::string chosenPicture(const DishCategory& c) { return eng::format(c.chosenImage.c_str(), c.choice ? *c.choice : 1); }
}  // namespace

EatingStage::EatingStage(const tavolette::DishTable& dish) : table(dish) {}

bool EatingStage::init() {
    if (!initEndStage()) return false;
    biteCount = 0;
    // The prompt points at `plate`, which is created further down; the delayed call-back reads the
    // member only when it runs.
    background->runAction(act::sequence({act::delay(1.0f), act::callBack([this] {
                                             sayLine("tap to eat.mp3");
                                             promptTap("tap to eat.mp3", plate.get(), true);
                                         })}));
    addSign("BT_tap-to-eat.png", "eatSign", "eatSignRays");

    const DishCategory& plateCategory = table.category(1);
    const Vec2 at = plateCategory.eatPosition;
    plate = addSprite(chosenPicture(plateCategory), "plate", design(at.x, at.y), 0);
    plateHitArea = addSprite(chosenPicture(plateCategory), "plateHitArea", design(at.x, at.y + table.hitAreaRaise),
                             kHitAreaZ);
    food = addSprite(table.food.image, "foodSprites[1]", design(table.eatFood.x, table.eatFood.y), kBehindTable);

    auto prop = [this](const TablePicture& p, const char* name) {
        return addSprite(p.image, name, design(p.position.x, p.position.y), p.z);
    };
    if (table.tableProps) {
        snackPlate = prop(tavolette::kSnackPlate, "snackPlate");
        sauceBowlBack = prop(tavolette::kSauceBowlBack, "sauceBowlBack");
    }
    addParkedNext();
    if (table.tableProps) sauceBowlFront = prop(tavolette::kSauceBowlFront, "sauceBowlFront");

    // The bite is drawn at its own size wherever the finger lands.
    eatMask = named(Sprite::create("eat_mask.png"), "eatMask");
    // Far outside the picture, so the mask covers nothing until Bite() moves it.
    eatMask->setPosition(10000, 10000);
    addChild(eatMask, kBehindTable);

    // Category 1 is the plate, placed above, so the items start at 2. The second bound keeps a
    // longer table within the array, whose last index is 5.
    for (int c = 2; c <= table.categoryCount() && c < static_cast<int>(itemSprites.size()); ++c) {
        const DishCategory& cat = table.category(c);
        itemSprites[c] = addSprite(chosenPicture(cat), "itemSprites[" + std::to_string(c) + "]",
                                   design(cat.eatPosition.x, cat.eatPosition.y), kBehindTable);
    }

    // Above the plate and the props, below the bowl's front.
    const Size visible = Engine::get().getVisibleSize();
    eatTarget = named(RenderTarget::create(static_cast<int>(visible.width), static_cast<int>(visible.height)),
                      "eatTarget");
    eatTarget->setPosition(visible.width / 2, visible.height / 2);
    addChild(eatTarget, 0);
    FillTarget();
    // The first bite's erase is readied on the GPU while the stage comes in.
    eatTarget->warmUp(eatMask.get());
    // What a bite plays is decoded ahead, so that a bite's frame does not decode it.
    for (const char* sound : {"eating.mp3", "delicious.mp3", "yummy.mp3", "LevelComplete.mp3"})
        Engine::get().audio().decodeAhead(sound);
    return true;
}

void EatingStage::FillTarget() {
    eatMask->setBlendFunc(BlendFunc::Erase);
    // Cleared to full transparency, so the plate shows through wherever nothing edible is drawn.
    eatTarget->beginWithClear({0, 0, 0, 0});
    // Later entries cover earlier ones. 0 stands for the food, other numbers for an item; a number
    // without a sprite is skipped.
    for (int k : table.eatDrawOrder) {
        Node* n = k == 0 ? food.get() : (k > 0 && k < static_cast<int>(itemSprites.size()) ? itemSprites[k].get() : nullptr);
        if (n) eatTarget->drawNode(n);
    }
    eatTarget->end();
}

Node* EatingStage::biteArea(int c) const {
    if (c == 1) return plateHitArea.get();
    if (c > 1 && c < static_cast<int>(itemSprites.size())) return itemSprites[c].get();
    return nullptr;
}

bool EatingStage::onTouchBegan(Touch* touch, Event*) {
    const Vec2 at = touch->getLocation();
    touchNext(at);
    // The first area hit ends the search, so a tap where two boxes overlap counts as one bite.
    for (int c : table.biteAreas) {
        Node* area = biteArea(c);
        if (area && area->getBoundingBox().containsPoint(at)) {
            ToolCompleteParticle(convertToNodeSpace(at));
            playEffect("eating.mp3");
            Bite(convertToNodeSpace(at));
            break;
        }
    }
    return true;
}

void EatingStage::Bite(Vec2 location) {
    eng::markFrame("bite");  // the frame times count the bites' frames on their own
    eatMask->setPosition(location);
    // Begun without clearing, so the holes of earlier bites stay.
    eatTarget->begin();
    eatTarget->drawNode(eatMask.get());
    eatTarget->end();
}

void EatingStage::ToolCompleteParticle(Vec2 location) {
    ++biteCount;
    if (biteCount == kPraisedBite) sayLine("delicious.mp3");
    // The test for equality lets only the tenth bite finish the dish; later ones still count and
    // show crumbs.
    if (biteCount == kBitesToFinish && nextButton->getOpacity() == 254) {
        endPrompt();
        sayLine("yummy.mp3");
        // The end is Next's own first step: the dish's fanfare, then its flight.
        bringNextIn([this] { LevelComplete(); });
    }
    toolParticle = named(ParticleEffect::create("biting_1.plist"), "toolParticle");
    toolParticle->setScale(scaleX, scaleY);
    toolParticle->setPosition(location);
    addChild(toolParticle, 100);
}

void EatingStage::LevelComplete() { celebrate(); }
