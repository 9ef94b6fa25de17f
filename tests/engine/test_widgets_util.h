// Shared fixture of the widget tests: a fresh engine with a running scene and a scratch asset folder in which
// tests paint their own small images and write their own particle descriptions.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "Engine.h"
#include "Node.h"

namespace widgets_test {

class EngineFixture : public testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("tavolette_widgets_" + std::to_string(::getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        eng::Engine::get().reset();
        eng::Engine::get().setAssetsDir(dir_.string());
        scene = eng::Scene::create();
        eng::Engine::get().runWithScene(scene);
    }
    void TearDown() override {
        eng::Engine::get().reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // A w x h image of one colour in the scratch asset folder.
    void paintImage(const std::string& file, int w, int h, SDL_Color c) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        ASSERT_EQ(IMG_SavePNG(s, (dir_ / file).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }

    void writeFile(const std::string& file, const std::string& text) {
        std::ofstream(dir_ / file) << text;
    }

    void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) eng::Engine::get().tick();
    }
    void touch(eng::InputEvent::Kind kind, float x, float y, int id = 0) {
        eng::Engine::get().queueInput({kind, id, {x, y}});
        tick();
    }
    void down(float x, float y) { touch(eng::InputEvent::TouchDown, x, y); }
    void move(float x, float y) { touch(eng::InputEvent::TouchMove, x, y); }
    void up(float x, float y) { touch(eng::InputEvent::TouchUp, x, y); }

    eng::ScenePtr scene;
    std::filesystem::path dir_;
};

}  // namespace widgets_test
