// Omelette, first stage: three eggs are cracked into the bowl one after the other, pepper and salt are shaken in,
// and the child whisks until the eggs are beaten.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "ParticleEffect.h"
#include "stages/common/MixingKit.h"
#include "stages/common/StageScene.h"

class Omlet_S1 : public StageScene {
public:
    Omlet_S1();
    static std::shared_ptr<Omlet_S1> createScene();
    static std::shared_ptr<Omlet_S1> create();
    bool init();
    std::string sceneName() const override { return "Omlet_S1"; }

    void BlackPaperCome();
    void SaltCome();
    void StirCome();
    void BlackPaperGo();
    void SaltGo();
    void StirGo();
    void PlateGo();
    void EggPartAnimation();

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

protected:
    std::pair<eng::Node*, eng::Node*> hintTarget(int state) override;
    HintLine hintLine(int state) override;

private:
    eng::Vec2 d(float x, float y) const { return design(x, y); }
    // Egg k (0, 1, 2 for A, B, C) reached the bowl.
    void CrackEgg(int k);
    void PourPepper();
    void PourSalt();

    eng::SpritePtr bowlBack, bowlFront;
    eng::SpritePtr eggPlate, crackingEgg, eggDrop, shellLeft, shellRight, eggWhite;
    std::array<eng::SpritePtr, 3> plateEggs;  // A, B, C: cracked in this order
    std::array<eng::SpritePtr, 3> bowlEggs;
    eng::SpritePtr pepperShaker, pepperPouring, bowlPepper;
    std::shared_ptr<eng::ParticleEffect> pepperParticle;
    eng::SpritePtr saltShaker, saltPouring, bowlSalt;
    std::shared_ptr<eng::ParticleEffect> saltParticle;
    eng::SpritePtr stirrer, whisk, mixture, touchProbe;

    tavolette::mixing::Whisk whiskCounter;
    int stirCarry = -1;
};
