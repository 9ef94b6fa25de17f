// Juice, second stage: the cut fruit and then water go into the mixer's jug, the closed jug goes onto the
// mixer, and the mixer runs until the player switches it off (not before three seconds).
#pragma once

#include <memory>
#include <string>

#include "stages/common/StageScene.h"

class Juice_S2 : public StageScene {
public:
    Juice_S2();
    static std::shared_ptr<Juice_S2> createScene();
    static std::shared_ptr<Juice_S2> create();
    bool init();
    std::string sceneName() const override { return "Juice_S2"; }

    void JugCome();
    void BowlCome();
    void WaterJugCome();
    void ChangeScenej2();

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

protected:
    std::pair<eng::Node*, eng::Node*> hintTarget(int state) override;
    HintLine hintLine(int state) override;

private:
    void PourFruit();
    void PourWater();
    void SetJugOnMixer();
    void StartBlending();
    void StopBlending();

    eng::SpritePtr mixerWire, mixer, mixerButton;
    eng::SpritePtr bowl, bowlFruit, bowlFront;
    eng::SpritePtr jug, jugMixture, jugWater, pouringJug, waterStream, jugFront, jugLid;
    eng::SpritePtr waterJug, mixerDropZone;
    unsigned mixerSoundId = 0;  // the mixer's looped hum
};
