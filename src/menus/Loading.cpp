#include "menus/Loading.h"

#include "Action.h"
#include "Engine.h"
#include "Fetch.h"
#include "Input.h"
#include "app/CommonClass.h"
#include "app/Globals.h"
#include "app/SceneRegistry.h"
#include "app/SceneUtil.h"

using namespace eng;
using tavolette::named;

TAVOLETTE_REGISTER_SCENE(Loading)

std::shared_ptr<Loading> Loading::createScene() { return create(); }
std::shared_ptr<Loading> Loading::create() { return tavolette::createScene<Loading>(); }

namespace {
ActionPtr rockForever() {
    return act::repeatForever(act::sequence({act::rotateBy(2.0f, -5), act::rotateBy(2.0f, 5), act::rotateBy(2.0f, 5),
                                             act::rotateBy(2.0f, -5)}));
}
constexpr const char* kBackground = "loading_bg.png";
constexpr const char* kRays = "loading_rays.png";
constexpr const char* kTitle = "loading_title.png";
constexpr const char* kProgressBack = "loading_progress_back.png";
constexpr const char* kProgressFront = "loading_progress_front.png";

// The scene the bar leads to (by LEVELNO); null for a number that names none.
const char* nextScene() {
    switch (LEVELNO) {
        case 0: return "MainScreen";
        case 1: return "Juice_S1";
        case 2: return "EggToast_S1";
        case 3: return "Pancake_S1";
        case 4: return "Omlet_S1";
        case 5: return "BaconHam_S1";
        case 10: return "LevelScreen";
        default: return nullptr;
    }
}

// The pack's files a dish's stages need, named by the dish ("Juice" for Juice_S1). In the browser they are
// fetched while the bar fills; the first screens' files are always there.
std::string filesOf(const char* scene) {
    const std::string name = scene ? scene : "";
    const size_t stage = name.find("_S");
    return stage == std::string::npos ? std::string() : name.substr(0, stage);
}
}  // namespace

std::vector<std::string> Loading::pictures() { return {kBackground, kRays, kTitle, kProgressBack, kProgressFront}; }

bool Loading::init() {
    // The screen ignores touches: they are claimed and dropped, so nothing can skip the bar.
    auto listener = TouchListenerOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchMoved = [](Touch*, Event*) {};
    listener->onTouchEnded = [](Touch*, Event*) {};
    addEventListener(listener);

    readScale();
    background = addSprite(kBackground, "background", visibleCentre(), 0);

    loadingRays = addSprite(kRays, "loadingRays", design(392, 665), 0);
    loadingRays->runAction(act::repeatForever(act::rotateBy(5.0f, 360)));
    if (ISIPHONE5) loadingRays->setScaleY(0.8f * scaleY);

    loadingTitle = addSprite(kTitle, "loadingTitle", design(392, 665), 0);
    loadingTitle->runAction(rockForever());

    progressBack = addSprite(kProgressBack, "progressBack", design(397, 273), 0);

    progressBar = named(ProgressIndicator::create(Sprite::create(kProgressFront)), "progressBar");
    progressBar->setType(ProgressIndicator::Type::Bar);
    progressBar->setAnchorPoint({0, 0.5f});
    progressBar->setBarChangeRate({1, 0});
    progressBar->setMidpoint({0, 0});
    progressBar->setPercentage(0);
    progressBar->setPosition(design(156, 272));
    progressBar->setScale(scaleX, scaleY);
    addChild(progressBar, 10);

    fetchGroup(filesOf(nextScene()));
    schedule([this](float dt) { UpdateProgress(dt); }, 0.05f, "UpdateProgress");
    return true;
}

void Loading::UpdateProgress(float) {
    if (progressBar->getPercentage() < 100) {
        // The bar goes no further than the dish's files have come (natively they are all there).
        if (progressBar->getPercentage() + 1 <= 100 * groupArrived(filesOf(nextScene())))
            progressBar->setPercentage(progressBar->getPercentage() + 1);
        return;
    }
    unschedule("UpdateProgress");
    background->runAction(act::sequence({act::callBack([this] { ChangeSceneLoading(); })}));
}

void Loading::ChangeSceneLoading() {
    const char* next = nextScene();
    if (!next) return;  // a number that names no screen: the bar stays full
    if (LEVELNO == 10) CommonClass::showFullAd();
    eng::ScenePtr scene = tavolette::makeScene(next);
    // A dish that cannot be opened (not in the game, or its scene fails to build) must not strand the child on
    // a full bar: back to the dish list, or to the title should even that fail.
    for (const char* fallback : {"LevelScreen", "MainScreen"})
        if (!scene && std::string(next) != fallback) scene = tavolette::makeScene(fallback);
    if (scene) Engine::get().replaceScene(scene, 1.0f);
}
