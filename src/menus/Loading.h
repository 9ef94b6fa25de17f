// The loading screen: an animated title and a bar that fills in five seconds, then the scene LEVELNO names.
#pragma once

#include <memory>

#include "Node.h"
#include "ProgressIndicator.h"

class Loading : public eng::Scene {
public:
    static std::shared_ptr<Loading> createScene();
    static std::shared_ptr<Loading> create();
    bool init();
    std::string sceneName() const override { return "Loading"; }

    void UpdateProgress(float dt);
    void ChangeSceneLoading();

private:
    float scaleX = 1, scaleY = 1;
    eng::SpritePtr background, loadingRays, loadingTitle, progressBack;
    std::shared_ptr<eng::ProgressIndicator> progressBar;
};
