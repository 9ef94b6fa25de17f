// The scenes' door to the ads and sharing plug-in. Every call returns at once; no scene waits for an ad.
#pragma once

class CommonClass {
public:
    static void LoadFullAd();       // cache "gameover"
    static void LoadVideoAd();      // cache "rewarded"
    static void IsAddLoaded();      // IsAdLoaded = is "rewarded" available
    static void showFullAd();       // show "gameover", then LoadFullAd
    static void showVideoAd();      // show "rewarded", then LoadVideoAd
    static void openShareScreen();  // the native share sheet with the game's share request, behind the gate
};
