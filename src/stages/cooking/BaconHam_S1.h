// Bacon and ham, the cooking stage: the stove is switched on, oil poured into the pan, three strips of bacon
// laid in it and fried together, each strip turned with one pair of tongs and carried to a plate with the
// other; then three slices of ham, one at a time, fried on both sides and served the same way; the stove is
// switched off and Next leads to the decoration.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "stages/common/StageScene.h"
#include "stages/common/StoveKit.h"

class BaconHam_S1 : public StageScene {
public:
    BaconHam_S1();
    static std::shared_ptr<BaconHam_S1> createScene();
    static std::shared_ptr<BaconHam_S1> create();
    bool init();
    std::string sceneName() const override { return "BaconHam_S1"; }

    // Bringing things in.
    void OilCome();
    void BowlCome();
    void SpatulaCome();
    void Spatula2Come();
    void PlateCome();
    void HamBowlCome();
    void Spatula3Come();
    void Spatula4Come();
    void PlateHameCome();

    // What the drops start.
    void PourOil();
    void BaconInPan();
    void FryBacon();
    void FlipBacon();
    void ServeBacon();
    void HamInPan();
    void FlipHam();
    void ServeHam();

    // Whether the next strip or slice follows.
    void CheckCompletion1();
    void CheckCompletion();
    void CheckHamCompletion1();
    void PlatePanCakeVisible();

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

protected:
    std::pair<eng::Node*, eng::Node*> hintTarget(int state) override;
    HintLine hintLine(int state) override;

private:
    // Strips and slices by their number, 1 to 3.
    eng::Sprite* plateBacon(int k) const { return plateBacons[k - 1].get(); }
    eng::Sprite* panBacon(int k) const { return panBacons[k - 1].get(); }
    eng::Sprite* servedBacon(int k) const { return servedBacons[k - 1].get(); }
    eng::Sprite* plateHam(int k) const { return plateHams[k - 1].get(); }
    eng::Sprite* servedHam(int k) const { return servedHams[k - 1].get(); }
    // The ham's frying on the pan, one side (the second side has more sizzling).
    eng::ActionPtr HamFirstSide();
    eng::ActionPtr HamSecondSide();
    // A strip or slice that was taken off its plate but not brought to the pan goes back.
    void BaconBack();
    void HamBack();

    tavolette::StoveKit stove;
    eng::SpritePtr baconPlate, flyingBacon, baconServingPlate;
    std::array<eng::SpritePtr, 3> plateBacons, panBacons, servedBacons;
    eng::SpritePtr hamPlate, flyingHam, panHam, hamServingPlate;
    std::array<eng::SpritePtr, 3> plateHams, servedHams;
    eng::SpritePtr flipTongs, flipTongsBacon, flipTongsArm, flipTongsHam;
    eng::SpritePtr serveTongs, serveTongsBacon, serveTongsArm, serveTongsHam;

    int pieceIndex = 1;
};
