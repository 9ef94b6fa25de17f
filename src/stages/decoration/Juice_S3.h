// Juice decoration: first the blended juice is poured from the mixer's jug into a glass, then the glass is
// dressed with a sticker and a straw.
#pragma once

#include <memory>

#include "ProgressIndicator.h"
#include "stages/decoration/DecorationStage.h"

class Juice_S3 : public DecorationStage {
public:
    Juice_S3();
    static std::shared_ptr<Juice_S3> createScene();
    static std::shared_ptr<Juice_S3> create();
    std::string sceneName() const override { return "Juice_S3"; }

    void ChangeSceneJ3();

protected:
    void buildScenery() override;
    void buildOverlays() override;
    void buildPhotoContents() override;
    void applyItemExtras(int category, int item) override;
    void onCameraOpening() override;
    std::pair<eng::Node*, eng::Node*> hintTarget(int state) override;
    HintLine hintLine(int state) override;
    void ChangeScene() override;

    // The carried jug reached the glass.
    void Pour();

    eng::SpritePtr jug, jugMixture, jugFront;
    eng::SpritePtr glass, glassJuice, glassFront, pourStream;
    eng::SpritePtr servedGlass;
    eng::SpritePtr photoGlass, photoStraw, photoGlassFront, photoSticker;
    std::shared_ptr<eng::ProgressIndicator> photoJuiceBar;

    bool pourStarted = false;
};
