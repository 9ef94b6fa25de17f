// Pancakes, first stage: the batter. Flour, milk, baking powder, sugar, two eggs and salt go into the bowl one
// after the other, each dragged in from the counter, then the child whisks until the batter is smooth.
#pragma once

#include <memory>
#include <string>

#include "ParticleEffect.h"
#include "stages/common/MixingKit.h"
#include "stages/common/StageScene.h"

class Pancake_S1 : public StageScene {
public:
    Pancake_S1();
    static std::shared_ptr<Pancake_S1> createScene();
    static std::shared_ptr<Pancake_S1> create();
    bool init();
    std::string sceneName() const override { return "Pancake_S1"; }

    void FlourCome();
    void MilkCome();
    void BackingPowderCome();
    void SugerCome();
    void PlateCome();
    void SaltCome();
    void StirCome();
    void FlourGo();
    void BackingPowderGo();
    void SugerGo();
    void SaltGo();
    void PlateGo();
    void StirGo();
    void EggPartAnimation();

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

protected:
    std::pair<eng::Node*, eng::Node*> hintTarget(int state) override;
    HintLine hintLine(int state) override;

private:
    eng::Vec2 d(float x, float y) const { return design(x, y); }
    // A carried item reached the bowl.
    void PourFlour();
    void PourMilk();
    void PourPowder();
    void PourSugar();
    void PourSalt();
    void CrackEgg(bool first);

    eng::SpritePtr bowlBack, bowlFront;
    eng::SpritePtr flourPacket, flourPouring, bowlFlour;
    std::shared_ptr<eng::ParticleEffect> flourParticle;
    eng::SpritePtr milkPacket, milkStream, bowlMilk;
    eng::SpritePtr powderPacket, powderPouring, bowlPowder;
    std::shared_ptr<eng::ParticleEffect> powderParticle;
    eng::SpritePtr sugarPlate, sugarHeap, sugarPouring, pouringSugarHeap, bowlSugar;
    std::shared_ptr<eng::ParticleEffect> sugarParticle;
    eng::SpritePtr eggPlate, plateEggLeft, plateEggRight, crackingEgg, eggDrop, shellLeft, shellRight;
    eng::SpritePtr eggWhite, bowlEggA, bowlEggB;
    eng::SpritePtr saltShaker, saltPouring, bowlSalt;
    std::shared_ptr<eng::ParticleEffect> saltParticle;
    eng::SpritePtr stirrer, whisk, mixture, touchProbe;

    tavolette::mixing::Whisk whiskCounter;
    int stirCarry = -1;
};
