#include "menus/Loading.h"

#include "Action.h"
#include "Engine.h"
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
}  // namespace

bool Loading::init() {
    // The screen ignores touches: they are claimed and dropped, so nothing can skip the bar.
    auto listener = TouchListenerOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchMoved = [](Touch*, Event*) {};
    listener->onTouchEnded = [](Touch*, Event*) {};
    addEventListener(listener);

    readScale();
    background = addSprite("loading_bg.png", "background", visibleCentre(), 0);

    loadingRays = addSprite("loading_rays.png", "loadingRays", design(392, 665), 0);
    loadingRays->runAction(act::repeatForever(act::rotateBy(5.0f, 360)));
    if (ISIPHONE5) loadingRays->setScaleY(0.8f * scaleY);

    loadingTitle = addSprite("loading_title.png", "loadingTitle", design(392, 665), 0);
    loadingTitle->runAction(rockForever());

    progressBack = addSprite("loading_progress_back.png", "progressBack", design(397, 273), 0);

    progressBar = named(ProgressIndicator::create(Sprite::create("loading_progress_front.png")), "progressBar");
    progressBar->setType(ProgressIndicator::Type::Bar);
    progressBar->setAnchorPoint({0, 0.5f});
    progressBar->setBarChangeRate({1, 0});
    progressBar->setMidpoint({0, 0});
    progressBar->setPercentage(0);
    progressBar->setPosition(design(156, 272));
    progressBar->setScale(scaleX, scaleY);
    addChild(progressBar, 10);

    schedule([this](float dt) { UpdateProgress(dt); }, 0.05f, "UpdateProgress");
    return true;
}

void Loading::UpdateProgress(float) {
    if (progressBar->getPercentage() < 100) {
        progressBar->setPercentage(progressBar->getPercentage() + 1);
        return;
    }
    unschedule("UpdateProgress");
    background->runAction(act::sequence({act::callBack([this] { ChangeSceneLoading(); })}));
}

void Loading::ChangeSceneLoading() {
    const char* next = nullptr;
    switch (LEVELNO) {
        case 0: next = "MainScreen"; break;
        case 1: next = "Juice_S1"; break;
        case 2: next = "EggToast_S1"; break;
        case 3: next = "Pancake_S1"; break;
        case 4: next = "Omlet_S1"; break;
        case 5: next = "BaconHam_S1"; break;
        case 10: next = "LevelScreen"; break;
        default: break;
    }
    if (!next) return;  // a number that names no screen: the bar stays full
    if (LEVELNO == 10) CommonClass::showFullAd();
    eng::ScenePtr scene = tavolette::makeScene(next);
    // A dish that cannot be opened (not in the game, or its scene fails to build) must not strand the child on
    // a full bar: back to the dish list, or to the title should even that fail.
    for (const char* fallback : {"LevelScreen", "MainScreen"})
        if (!scene && std::string(next) != fallback) scene = tavolette::makeScene(fallback);
    if (scene) Engine::get().replaceScene(scene, 1.0f);
}
