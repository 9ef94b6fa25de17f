// The headless host end to end: start-up, exact frame steps, the script's background and foreground, a
// screenshot holding what was drawn, the trace file, and the exit codes.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "Engine.h"
#include "Host.h"
#include "HostParts.h"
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

// An environment variable set for the lifetime of this object.
struct EnvVar {
    std::string name, saved;
    bool had = false;
    EnvVar(const char* n, const char* value) : name(n) {
        if (const char* v = std::getenv(n)) {
            saved = v;
            had = true;
        }
        ::setenv(n, value, 1);
    }
    ~EnvVar() {
        if (had) ::setenv(name.c_str(), saved.c_str(), 1);
        else ::unsetenv(name.c_str());
    }
};

// SDL's dummy video driver, asked for by name, stands in for a screen while it lives. (Not the offscreen one:
// its windows bring in the system's GL libraries, whose leftovers the leak checker would report.) The sound
// device is the dummy one too.
struct ScreenStandIn {
    EnvVar video{"SDL_VIDEODRIVER", "dummy"}, audio{"SDL_AUDIODRIVER", "dummy"};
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
    // The script ended without "quit": the run ends the app all the same.
    EXPECT_EQ(kinds, (std::vector<std::string>{"scene.run", "loop.stop", "loop.start", "app.exit"}));
}

TEST_F(HostRunTest, WithoutAScriptHeadlessEndsRightAfterStartUp) {
    HostConfig c;
    c.headless = true;
    EXPECT_EQ(runHost(app, c), 0);
    EXPECT_EQ(app.launched, 1);
    EXPECT_EQ(Engine::get().getFrame(), 0u);
    EXPECT_EQ(Engine::get().trace().eventsOf("app.exit").size(), 1u);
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

    Engine::get().reset();  // the script's end ended the app
    testing::internal::CaptureStderr();
    EXPECT_EQ(runHost(app, withScript("screenshot /nonexistent/dir/shot.png\n")), 3);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("line 1"), std::string::npos);

    Engine::get().reset();
    EXPECT_EQ(runHost(app, withScript("wait 0.1\nquit\nwait 5\n")), 0);
    EXPECT_EQ(Engine::get().getFrame(), 6u);
}

TEST_F(HostRunTest, WindowedRunPlaysTheScriptInRealTime) {
    const ScreenStandIn screen;
    HostConfig c = withScript("wait 0.25\nquit\n");
    c.headless = false;
    const Uint64 start = SDL_GetTicks64();
    ASSERT_EQ(runHost(app, c), 0);
    EXPECT_GE(SDL_GetTicks64() - start, 200u);  // paced to 60 frames a second, not as fast as possible
    EXPECT_EQ(Engine::get().getFrame(), 15u);
    EXPECT_FALSE(isBrowserAllowed());  // allowed only while the window was open
}

namespace {

// A window whose every drawing takes 30 ms, as a slow phone's would: two frame steps' worth.
class SlowDrawing : public Block {
public:
    int draws = 0;
    void drawSelf(Renderer& r, const Affine& world) override {
        ++draws;
        SDL_Delay(30);
        Block::drawSelf(r, world);
    }
};

class SlowApp : public TestApp {
public:
    std::shared_ptr<SlowDrawing> slow = std::make_shared<SlowDrawing>();
    bool onLaunch() override {
        TestApp::onLaunch();
        slow->setContentSize({10, 10});
        Engine::get().getRunningScene()->addChild(slow, 1, "slow");
        return true;
    }
};

}  // namespace

// Game time keeps to the clock, not to the frames shown: where each frame takes two steps' time, a frame runs
// two steps, and the script still plays its exact frames.
TEST_F(HostRunTest, WindowedGameTimeKeepsToTheClockWhenFramesAreSlow) {
    const ScreenStandIn screen;
    SlowApp slowApp;
    HostConfig c = withScript("wait 1\nquit\n");
    c.headless = false;
    const Uint64 start = SDL_GetTicks64();
    ASSERT_EQ(runHost(slowApp, c), 0);
    const Uint64 took = SDL_GetTicks64() - start;
    EXPECT_EQ(Engine::get().getFrame(), 60u);
    EXPECT_LT(slowApp.slow->draws, 45);  // about 30 frames shown for the 60 steps
    EXPECT_GE(took, 900u);
    EXPECT_LT(took, 1500u);  // one step a frame would take 1.8 s
}

namespace {

// Records the touches and keys that reach the running scene, and pushes SDL events at start-up as a window
// system would deliver them.
class InputApp : public TestApp {
public:
    std::vector<std::string> log;
    bool onLaunch() override {
        TestApp::onLaunch();
        Scene* scene = Engine::get().getRunningScene();
        auto touches = TouchListenerAllAtOnce::create();
        auto note = [this](const char* what, const std::vector<Touch*>& ts) {
            for (Touch* t : ts) {
                char buf[80];
                std::snprintf(buf, sizeof buf, "%s %d %.0f,%.0f", what, t->getId(), t->getLocation().x,
                              t->getLocation().y);
                log.push_back(buf);
            }
        };
        touches->onTouchesBegan = [note](const std::vector<Touch*>& ts, Event*) { note("began", ts); };
        touches->onTouchesEnded = [note](const std::vector<Touch*>& ts, Event*) { note("ended", ts); };
        scene->addEventListener(touches);
        auto keys = KeyListener::create();
        keys->onKeyPressed = [this](int code, Event*) { log.push_back("pressed " + std::to_string(code)); };
        keys->onKeyReleased = [this](int code, Event*) { log.push_back("released " + std::to_string(code)); };
        scene->addEventListener(keys);

        SDL_Window* window = nullptr;
        for (Uint32 id = 1; id < 1000; ++id)
            if (SDL_Window* w = SDL_GetWindowFromID(id)) window = w;
        int w = 0, h = 0;
        if (window) SDL_GetWindowSize(window, &w, &h);
        auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;  // made up by SDL from a touch: the finger comes on its own
        e.button = {SDL_MOUSEBUTTONDOWN, 0, 0, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, SDL_PRESSED, 1, 0, 10, 10};
        push(e);
        e.button = {SDL_MOUSEBUTTONDOWN, 0, 0, 0, SDL_BUTTON_RIGHT, SDL_PRESSED, 1, 0, 10, 10};  // not the left
        push(e);
        e.button = {SDL_MOUSEBUTTONDOWN, 0, 0, 0, SDL_BUTTON_LEFT, SDL_PRESSED, 1, 0, 0, 0};  // top left
        push(e);
        e.button = {SDL_MOUSEBUTTONUP, 0, 0, 0, SDL_BUTTON_LEFT, SDL_RELEASED, 1, 0, w, h};  // bottom right
        push(e);
        e = {};
        e.tfinger = {SDL_FINGERDOWN, 0, 1, 9001, 0.25f, 0.5f, 0, 0, 1, 0};
        push(e);
        e.tfinger = {SDL_FINGERDOWN, 0, 1, 77, 0.75f, 1.0f, 0, 0, 1, 0};
        push(e);
        e.tfinger = {SDL_FINGERUP, 0, 1, 9001, 0.25f, 0.5f, 0, 0, 1, 0};
        push(e);
        e.tfinger = {SDL_FINGERDOWN, 0, 1, 5, 0.0f, 0.0f, 0, 0, 1, 0};  // takes the id freed just now
        push(e);
        e = {};
        e.key.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_ESCAPE;
        push(e);
        e.key.type = SDL_KEYUP;
        push(e);
        e.key.keysym.sym = SDLK_AC_BACK;
        push(e);
        e.key.keysym.sym = SDLK_a;  // other keys mean nothing to the game
        push(e);
        return true;
    }
};

}  // namespace

TEST_F(HostRunTest, WindowInputBecomesFingersAndTheBackKey) {
    const ScreenStandIn screen;
    InputApp input;
    HostConfig c = withScript("wait 0.05\nquit\n");
    c.headless = false;
    ASSERT_EQ(runHost(input, c), 0);
    const std::vector<std::string> expected = {
        "began 0 0,1024", "ended 0 768,0",  // the mouse is finger 0, in design space with y up
        "began 1 192,512", "began 2 576,0",    "ended 1 192,512", "began 1 0,1024",
        "pressed 6",       "released 6",       "released 6",
    };
    EXPECT_EQ(input.log, expected);
}

namespace {

// A first scene of pictures: a row of coloured squares, one of whose files is broken past its header.
class PictureApp : public TestApp {
public:
    std::vector<std::string> files;
    bool onLaunch() override {
        auto scene = Scene::create();
        for (size_t i = 0; i < files.size(); ++i) {
            auto s = Sprite::create(files[i]);
            s->setPosition(60.0f + 100.0f * float(i), 512);
            scene->addChild(s);
        }
        Engine::get().runWithScene(scene);
        return true;
    }
};

}  // namespace

// The window decodes the first scene's pictures on several threads before its first frame: they all show in
// it, and a broken one draws nothing.
TEST_F(HostRunTest, TheFirstScenesPicturesShowInTheFirstWindowedFrame) {
    const ScreenStandIn screen;
    PictureApp pictures;
    for (int i = 0; i < 6; ++i) {
        const std::string name = "square" + std::to_string(i) + ".png";
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 80, 80, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, uint8_t(40 * i), 200, 255 - uint8_t(40 * i), 255));
        ASSERT_EQ(IMG_SavePNG(s, file(name).c_str()), 0);
        SDL_FreeSurface(s);
        pictures.files.push_back(name);
    }
    std::filesystem::resize_file(file("square3.png"), 60);  // its header says 80 x 80; its pixels are gone
    const std::string shot = file("first.png");
    HostConfig c = withScript("wait 0.01\nscreenshot " + shot + "\nquit\n");
    c.headless = false;
    c.assetsDir = dir_.string();
    ASSERT_EQ(runHost(pictures, c), 0);

    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    for (int i = 0; i < 6; ++i) {  // the window's pixels: the design stretched to its size
        const int x = (60 + 100 * i) * img->w / 768, y = img->h / 2;
        const auto* p = static_cast<const uint8_t*>(img->pixels) + y * img->pitch + x * 4;
        if (i == 3) {
            EXPECT_EQ(p[1], 0) << "the broken picture draws nothing";
        } else {
            EXPECT_EQ(p[0], 40 * i) << i;
            EXPECT_EQ(p[1], 200) << i;
        }
    }
    SDL_FreeSurface(img);
}

// The design area in outputs of every shape: the largest 3:4 rectangle, centred; stretched, the whole output.
TEST(DesignView, KeepsTheDesignsShapeWithBandsUnlessStretched) {
    struct Case { int w, h; bool stretch; SDL_Rect view; };
    const Case cases[] = {
        {768, 1024, false, {0, 0, 768, 1024}},  // the design's own shape fills the window
        {1200, 600, false, {375, 0, 450, 600}},  // wide: bands left and right
        {600, 1200, false, {0, 200, 600, 800}},  // tall: bands above and below
        {1536, 2049, false, {0, 0, 1536, 2048}},  // one pixel too tall: the odd row is a band at the bottom
        {1, 1000, false, {0, 499, 1, 1}},  // never an empty picture
        {0, 0, false, {0, 0, 1, 1}},
        {1200, 600, true, {0, 0, 1200, 600}},  // exact fit
    };
    for (const Case& c : cases) {
        const SDL_Rect v = host::fitDesignView(c.w, c.h, 768, 1024, c.stretch);
        EXPECT_EQ((std::array<int, 4>{v.x, v.y, v.w, v.h}),
                  (std::array<int, 4>{c.view.x, c.view.y, c.view.w, c.view.h}))
            << c.w << " x " << c.h << (c.stretch ? " stretched" : "");
    }
}

namespace {

// Makes the window 1200 x 600 at start-up and then clicks on a band, inside the picture, and drags out onto
// the other band.
class WideWindowApp : public InputApp {
public:
    bool onLaunch() override {
        InputApp::onLaunch();
        SDL_Event flush;
        while (SDL_PollEvent(&flush)) {}  // InputApp's own events are not wanted here
        SDL_Window* window = nullptr;
        for (Uint32 id = 1; id < 1000; ++id)
            if (SDL_Window* w = SDL_GetWindowFromID(id)) window = w;
        if (!window) return false;
        SDL_SetWindowSize(window, 1200, 600);
        auto button = [](Uint32 type, int x, int y) {
            SDL_Event e{};
            e.button = {type, 0, 0, 0, SDL_BUTTON_LEFT, type == SDL_MOUSEBUTTONDOWN ? Uint8(SDL_PRESSED)
                                                                                     : Uint8(SDL_RELEASED),
                        1, 0, x, y};
            SDL_PushEvent(&e);
        };
        button(SDL_MOUSEBUTTONDOWN, 100, 300);  // on the left band: nothing
        button(SDL_MOUSEBUTTONUP, 100, 300);
        button(SDL_MOUSEBUTTONDOWN, 600, 300);  // the picture's centre
        button(SDL_MOUSEBUTTONUP, 1150, 0);     // let go on the right band, at the top: the top right corner
        SDL_Event e{};
        e.tfinger = {SDL_FINGERDOWN, 0, 1, 5, 0.95f, 0.5f, 0, 0, 1, 0};  // a finger on the right band: nothing
        SDL_PushEvent(&e);
        e.tfinger = {SDL_FINGERDOWN, 0, 1, 6, 0.3125f + 0.375f * 0.25f, 0.25f, 0, 0, 1, 0};  // on the picture
        SDL_PushEvent(&e);
        return true;
    }
};

}  // namespace

// A window of another shape shows the whole game at 3:4 between plain bands: touches map exactly into design
// space, touches on the bands do nothing, and the picture is not distorted.
TEST_F(HostRunTest, AWideWindowKeepsTheGameAtThreeByFour) {
    const ScreenStandIn screen;
    WideWindowApp input;
    const std::string shot = file("wide.png");
    HostConfig c = withScript("wait 0.05\nscreenshot " + shot + "\nquit\n");
    c.headless = false;
    ASSERT_EQ(runHost(input, c), 0);
    EXPECT_EQ(input.log, (std::vector<std::string>{"began 0 384,512", "ended 0 768,1024", "began 1 192,768"}));

    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    // The screenshot is the game's picture without the bands, 3:4; the 200 x 100 block keeps its 2:1 shape.
    EXPECT_EQ(img->w, 450);
    EXPECT_EQ(img->h, 600);
    int minX = img->w, maxX = -1, minY = img->h, maxY = -1;
    for (int y = 0; y < img->h; ++y)
        for (int x = 0; x < img->w; ++x) {
            const auto* p = static_cast<const uint8_t*>(img->pixels) + y * img->pitch + x * 4;
            if (p[0] > 128 && p[1] < 64) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
    SDL_FreeSurface(img);
    ASSERT_GE(maxX, 0) << "the block is in the picture";
    EXPECT_NEAR(minX, 100 * 450 / 768.0, 1.5);
    EXPECT_NEAR(maxX + 1, 300 * 450 / 768.0, 1.5);
    EXPECT_NEAR(minY, (1024 - 900) * 600 / 1024.0, 1.5);
    EXPECT_NEAR(maxY + 1, (1024 - 800) * 600 / 1024.0, 1.5);
}
