#include "app/AppDelegate.h"

#include "Ads.h"
#include "Audio.h"
#include "Engine.h"
#include "app/Globals.h"
#include "app/SceneRegistry.h"
#include "menus/Loading.h"

eng::Application::SurfaceAttributes AppDelegate::surfaceAttributes() const {
    // 8 bits per channel, 24 depth bits, 8 stencil bits, no multisampling.
    return {8, 8, 8, 8, 24, 8, 0};
}

std::vector<std::string> AppDelegate::firstPictures() const {
    // The loading screen, the usual first scene, draws all of its pictures from its first frame on.
    return firstScene_ == "Loading" ? Loading::pictures() : std::vector<std::string>{};
}

bool AppDelegate::onLaunch() {
    auto& engine = eng::Engine::get();
    auto& ads = eng::AdsPlugin::get();

    ads.initAds();
    ads.initShare();
    ads.cache("home");
    ads.cache("gameover");
    ads.cache("rewarded");
    ads.show("home");

    ISIPHONE5 = 1;

    auto& audio = engine.audio();
    audio.loadVoiceList("voices.list");  // the spoken lines: one speaks at a time
    audio.playBackgroundMusic("BackgroundMusic.mp3", true);
    audio.setBackgroundMusicVolume(1.0f);
    audio.setEffectsVolume(1.0f);

    engine.setDesignResolution(768, 1024, eng::ResolutionPolicy::ExactFit);
    engine.setDisplayStats(false);
    engine.setFrameInterval(1.0 / 60.0);

    auto first = tavolette::makeScene(firstScene_);
    if (!first) first = tavolette::makeScene("Loading");
    if (first) engine.runWithScene(first);
    return true;  // start-up never fails
}

// Leaving the foreground only pauses the frame loop; the scene, the globals and the audio stay as they are.
void AppDelegate::onBackground() { eng::Engine::get().stopLoop(); }

void AppDelegate::onForeground() { eng::Engine::get().startLoop(); }
