/*
 * Forwards the scenes' ad and sharing requests to the ads plug-in, and asks for the next ad of a
 * kind right after showing one.
 */
#include "app/CommonClass.h"

#include "Ads.h"
#include "app/Globals.h"
#include "app/GrownUpGate.h"
#include "app/Settings.h"

void CommonClass::LoadFullAd() { eng::AdsPlugin::get().cache("gameover"); }

void CommonClass::LoadVideoAd() { eng::AdsPlugin::get().cache("rewarded"); }

// A snapshot: IsAdLoaded does not follow later changes in availability, so call this before
// reading it.
void CommonClass::IsAddLoaded() { IsAdLoaded = eng::AdsPlugin::get().isAvailable("rewarded"); }

void CommonClass::showFullAd() {
    eng::AdsPlugin::get().show("gameover");
    LoadFullAd();
}

void CommonClass::showVideoAd() {
    eng::AdsPlugin::get().show("rewarded");
    LoadVideoAd();
}

void CommonClass::openShareScreen() {
    tavolette::askGrownUp("share.open", [] {
        eng::AdsPlugin::get().openShare("Cook delicious meals and desserts from all over the world", "Tavolette", "",
                                        tavolette::settings().storeUrl);
    });
}
