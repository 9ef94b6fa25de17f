// The headless host end to end: start-up, exact frame steps, the script's background and foreground, a
// screenshot holding what was drawn, the trace file, and the exit codes.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Engine.h"
#include "Host.h"
#include "Node.h"
#include "Renderer.h"
#include "Trace.h"

using namespace eng;

namespace {

// A plain coloured box.
class Block : public Node {
public:
    Color4B color{255, 0, 0, 255};
    void drawSelf(Renderer& r, const Affine& world) override {
        r.drawQuad(nullptr, world, Rect(0, 0, contentSize_.width, contentSize_.height), {0, 0}, {1, 1}, color,
                   BlendFunc::Normal);
    }
};

class TestApp : public Application {
public:
    int launched = 0, backgrounds = 0, foregrounds = 0;
    bool onLaunch() override {
        ++launched;
        auto scene = Scene::create();
        auto block = std::make_shared<Block>();
        block->setContentSize({200, 100});
        block->setPosition(100, 800);  // design (100..300, 800..900): near the top left of the picture
        scene->addChild(block, 0, "block");
        Engine::get().runWithScene(scene);
        return true;
    }
    void onBackground() override {
        ++backgrounds;
        Engine::get().stopLoop();
    }
    void onForeground() override {
        ++foregrounds;
        Engine::get().startLoop();
    }
};

class HostRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::get().reset();
        dir_ = std::filesystem::temp_directory_path() / ("tavolette_host_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        Engine::get().reset();
        std::filesystem::remove_all(dir_);
    }
    std::string file(const std::string& name) const { return (dir_ / name).string(); }
    HostConfig withScript(const std::string& text) {
        std::ofstream(file("run.script")) << text;
        HostConfig c;
        c.headless = true;
        c.script = file("run.script");
        return c;
    }
    std::filesystem::path dir_;
    TestApp app;
};

}  // namespace

TEST_F(HostRunTest, ScriptDrivesExactFramesAndScreenshotShowsTheDrawing) {
    const std::string shot = file("shot.png");
    HostConfig c = withScript("wait 0.5\nscreenshot " + shot + "\nbackground\nwait 0.1\nforeground\ntap 10 10\n");
    c.trace = file("run.trace");
    ASSERT_EQ(runHost(app, c), 0);
    EXPECT_EQ(app.launched, 1);
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_EQ(app.foregrounds, 1);
    // 30 frames of waiting and 2 of the tap; the frames in the background did not advance the game.
    EXPECT_EQ(Engine::get().getFrame(), 32u);
    EXPECT_NEAR(Engine::get().getTime(), 32.0 / 60.0, 1e-9);

    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(img->w, 768);
    ASSERT_EQ(img->h, 1024);
    auto pixel = [&](int x, int y) {  // picture pixels, y down
        const auto* p = static_cast<const uint8_t*>(img->pixels) + y * img->pitch + x * 4;
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(200, 1024 - 850), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(350, 1024 - 850), (std::array<int, 4>{0, 0, 0, 255}));
    EXPECT_EQ(pixel(200, 1024 - 700), (std::array<int, 4>{0, 0, 0, 255}));
    SDL_FreeSurface(img);

    std::ifstream trace(c.trace);
    std::string line;
    std::vector<std::string> kinds;
    while (std::getline(trace, line)) kinds.push_back(nlohmann::json::parse(line)["ev"]);
    EXPECT_EQ(kinds, (std::vector<std::string>{"scene.run", "loop.stop", "loop.start"}));
}

TEST_F(HostRunTest, WithoutAScriptHeadlessEndsRightAfterStartUp) {
    HostConfig c;
    c.headless = true;
    EXPECT_EQ(runHost(app, c), 0);
    EXPECT_EQ(app.launched, 1);
    EXPECT_EQ(Engine::get().getFrame(), 0u);
}

TEST_F(HostRunTest, ExitCodes) {
    // A script that does not parse stops before start-up.
    testing::internal::CaptureStderr();
    EXPECT_EQ(runHost(app, withScript("wait 1\nfly 2 3\n")), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("line 2"), std::string::npos);
    EXPECT_EQ(app.launched, 0);

    HostConfig missing;
    missing.headless = true;
    missing.script = file("no-such.script");
    testing::internal::CaptureStderr();
    EXPECT_EQ(runHost(app, missing), 2);
    testing::internal::GetCapturedStderr();

    // A command that could not be carried out is skipped; the run goes on and says so at the end.
    testing::internal::CaptureStderr();
    EXPECT_EQ(runHost(app, withScript("tapnode nowhere\ntapnode block\nwait 0.1\n")), 3);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("nowhere"), std::string::npos);
    EXPECT_EQ(Engine::get().getFrame(), 2u + 6u);

    testing::internal::CaptureStderr();
    EXPECT_EQ(runHost(app, withScript("screenshot /nonexistent/dir/shot.png\n")), 3);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("line 1"), std::string::npos);

    Engine::get().reset();
    EXPECT_EQ(runHost(app, withScript("wait 0.1\nquit\nwait 5\n")), 0);
    EXPECT_EQ(Engine::get().getFrame(), 6u);
}

TEST_F(HostRunTest, WindowedRunPlaysTheScriptInRealTime) {
    // SDL_VIDEODRIVER=offscreen, asked for by name, stands in for a screen here.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    HostConfig c = withScript("wait 0.25\nquit\n");
    c.headless = false;
    const Uint64 start = SDL_GetTicks64();
    ASSERT_EQ(runHost(app, c), 0);
    EXPECT_GE(SDL_GetTicks64() - start, 200u);  // paced to 60 frames a second, not as fast as possible
    EXPECT_EQ(Engine::get().getFrame(), 15u);
    EXPECT_FALSE(isBrowserAllowed());  // allowed only while the window was open
}
