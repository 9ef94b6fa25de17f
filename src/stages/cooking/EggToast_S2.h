// Egg toast, second stage: the stove on, butter melted in the pan, then twice (a holed slice each time) the slice
// into the pan, an egg cracked into its hole, the frying, pepper and salt, and the toast lifted onto the serving
// plate with the spatula; at the end the stove off.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "ParticleEffect.h"
#include "stages/common/StageScene.h"
#include "stages/common/StoveKit.h"

class EggToast_S2 : public StageScene {
public:
    EggToast_S2();
    static std::shared_ptr<EggToast_S2> createScene();
    static std::shared_ptr<EggToast_S2> create();
    bool init();
    std::string sceneName() const override { return "EggToast_S2"; }

    // Arrivals and departures.
    void PlateCome();
    void BreadPlateCome();
    void BreadPlateGo();
    void EggPlateCome();
    void EggPlateGo();
    void BlackPaperCome();
    void BlackPaperGo();
    void SaltCome();
    void SaltGo();
    void Spatula2Come();
    void LastPlateCome();
    void LastPlateGo();
    // The cooking.
    void EggPartAnimation();
    void BreadFry();

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

protected:
    std::pair<eng::Node*, eng::Node*> hintTarget(int state) override;
    HintLine hintLine(int state) override;

private:
    // What each carried thing does when it reaches the pan.
    void ButterInPan();
    void SliceInPan(eng::Sprite* slice);
    void EggInPan(eng::Sprite* egg);
    void PepperOnToast();
    void SaltOnToast();
    void ServeToast();
    // The melting piece's jiggles and frames, 10.35 s, then the bread.
    eng::ActionPtr ButterMelt();
    // A shaker slides in from the right, becomes ready with its prompt and the hint.
    void ShakerCome(eng::Node* shaker, const std::string& voice);

    tavolette::StoveKit stove;
    eng::SpritePtr butterPlate, plateButter, flyingButter, panButter;
    eng::SpritePtr breadPlate, plateBreadRight, plateBreadLeft, panBread;
    eng::SpritePtr eggPlate, plateEggLeft, plateEggRight, crackingEgg, eggDrop, shellLeft, shellRight, panEgg;
    eng::SpritePtr pepperShaker, pepperPouring, panPepper;
    eng::SpritePtr saltShaker, saltPouring, panSalt;
    std::shared_ptr<eng::ParticleEffect> pepperParticle, saltParticle;
    eng::SpritePtr spatula, spatulaToast, lastPlate, servedToastRight, servedToastLeft;
    eng::SpritePtr touchProbe;

    int toastsServed = 0;
};
