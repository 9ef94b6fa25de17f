// The loading screen: an animated title and a bar that fills in five seconds, then the scene LEVELNO names.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Node.h"
#include "ProgressIndicator.h"
#include "app/Screen.h"

class Loading : public tavolette::Screen {
public:
    static std::shared_ptr<Loading> createScene();
    static std::shared_ptr<Loading> create();
    bool init();
    std::string sceneName() const override { return "Loading"; }
    // Every picture the screen draws (all of them from its first frame on), in the order it makes them.
    static std::vector<std::string> pictures();

    void UpdateProgress(float dt);
    void ChangeSceneLoading();

private:
    eng::SpritePtr background, loadingRays, loadingTitle, progressBack;
    std::shared_ptr<eng::ProgressIndicator> progressBar;
};
