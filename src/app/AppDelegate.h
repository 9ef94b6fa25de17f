// The application object: start-up, and the background and foreground handlers.
#pragma once

#include <string>

#include "Host.h"

class AppDelegate : public eng::Application {
public:
    // firstScene: the scene start-up runs first ("Loading" unless the automation asks for another).
    explicit AppDelegate(std::string firstScene = "Loading") : firstScene_(std::move(firstScene)) {}
    SurfaceAttributes surfaceAttributes() const override;
    std::vector<std::string> firstPictures() const override;
    bool onLaunch() override;
    void onBackground() override;
    void onForeground() override;

private:
    std::string firstScene_;
};
