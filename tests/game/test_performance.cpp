// Frame budget: a frame's update and draw on the software renderer stay inside 1/60 s on every screen's
// busiest stretch, including the frames in which one scene replaces another; the whole juice dish played
// headless by the binary takes moments; and the window's frame times count the bites' frames on their own.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <functional>
#include <string>

#include "Engine.h"
#include "Harness.h"
#include "Renderer.h"
#include "Trace.h"

using tavolette::test::Game;
using tavolette::test::GameOptions;

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// The sanitizers slow everything several times over; the bounds then only catch gross stalls.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kSlowdown = 6;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr double kSlowdown = 6;
#else
constexpr double kSlowdown = 1;
#endif
#else
constexpr double kSlowdown = 1;
#endif

// SDL's software renderer, the fallback without a GPU, turns the big rotating pictures (the loading screen's
// rays, the rocking title boards) on the CPU: a frame there takes about 6 ms on average and its busiest frames
// 10 to 16 ms (both vary by a third from run to run on a loaded machine). The windowed game on an accelerated
// renderer stays at a few ms. So on this renderer the average frame must stay inside 1/60 s with room to
// spare, and no single frame may stall for two frames (a scene change that decoded its pictures in the frame
// took 40 to 56 ms); the game's own update stays under 1 ms.
constexpr double kMeanFrameBoundMs = 12.0 * kSlowdown;  // update + draw, on average
constexpr double kFrameBoundMs = 33.0 * kSlowdown;      // update + draw, the worst frame
constexpr double kUpdateBoundMs = 1.0 * kSlowdown;     // update alone

// A 768 x 1024 software canvas the engine draws on, as the window would be.
struct Canvas {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    eng::Renderer r;
    Canvas() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 768, 1024, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (sdl) r = eng::Renderer(sdl, 768, 1024);
    }
    ~Canvas() {
        eng::Engine::get().setRenderer(nullptr);
        if (sdl) {
            eng::Engine::get().textures().dropGpuCopies();
            eng::Renderer::forgetRenderer(sdl);
            SDL_DestroyRenderer(sdl);
        }
        if (surface) SDL_FreeSurface(surface);
    }
};

// Like the windowed host, which decodes the whole pack ahead on a worker thread while the loading bar fills:
// every picture is in memory, with its copy for the renderer, before the frames are timed.
void preparePictures(eng::Renderer& r) {
    auto& engine = eng::Engine::get();
    for (auto& entry : std::filesystem::directory_iterator(TAVOLETTE_ASSETS_DIR))
        if (entry.path().extension() == ".png")
            if (auto tex = engine.textures().get(entry.path().filename().string())) r.prepare(tex.get());
}

struct Worst {
    double update = 0, frame = 0;
    double updateAt = 0, frameAt = 0;  // game time of the worst frames
    int replacements = 0;              // frames in which a scene was replaced
    double replacementFrame = 0;       // the worst of those
    double replacementUpdate = 0;      // and the worst update among them
    double total = 0;                  // update + draw over the whole stretch
    int frames = 0;
};

// Runs `seconds` of game time, doing `input` before each frame. Every update is timed; every fourth frame,
// and every frame in which a scene was replaced, is also drawn and timed with its draw. Times are the
// thread's own CPU time, so other work on the machine does not count.
Worst timeFrames(Canvas& c, double seconds, const std::function<void(int frame)>& input = {}) {
    auto& engine = eng::Engine::get();
    Worst w;
    const int frames = int(seconds * 60);
    for (int i = 0; i < frames; ++i) {
        if (input) input(i);
        const size_t replaces = engine.trace().eventsOf("scene.replace").size();
        const double t0 = cpuMs();
        engine.tick();
        const double t1 = cpuMs();
        const bool replaced = engine.trace().eventsOf("scene.replace").size() != replaces;
        const double update = t1 - t0;
        if (update > w.update) {
            w.update = update;
            w.updateAt = engine.getTime();
        }
        if (i % 4 != 0 && !replaced) continue;
        const double t2 = cpuMs();
        c.r.clear({0, 0, 0, 255});
        engine.draw(c.r);
        SDL_RenderFlush(c.sdl);
        const double frame = update + (cpuMs() - t2);
        w.total += frame;
        ++w.frames;
        if (frame > w.frame) {
            w.frame = frame;
            w.frameAt = engine.getTime();
        }
        if (replaced) {
            ++w.replacements;
            w.replacementFrame = std::max(w.replacementFrame, frame);
            w.replacementUpdate = std::max(w.replacementUpdate, update);
        }
    }
    return w;
}

struct Stretch {
    const char* name;
    const char* scene;
    double seconds;
    // Touches for the busy part; called before each frame with the frame number.
    std::function<void(int)> input;
};

void queue(eng::InputEvent::Kind kind, float x, float y, int id = 0) {
    eng::Engine::get().queueInput({kind, id, {x, y}});
}

// A finger sweeping the row of a sliding list left and right, a new stroke every 40 frames.
std::function<void(int)> sweep(float y, int start) {
    return [y, start](int f) {
        if (f < start) return;
        const int k = (f - start) % 40;
        const float x = k < 20 ? 600 - k * 20.0f : 200 + (k - 20) * 20.0f;
        if (k == 0) queue(eng::InputEvent::TouchDown, x, y);
        else if (k == 39) queue(eng::InputEvent::TouchUp, x, y);
        else queue(eng::InputEvent::TouchMove, x, y);
    };
}

eng::Vec2 centre(const std::string& name) {
    auto* scene = eng::Engine::get().getRunningScene();
    auto* n = scene ? scene->findDescendantByName(name) : nullptr;
    return n ? n->getWorldBoundingBox().center() : eng::Vec2{-1000, -1000};
}

class FrameBudget : public ::testing::TestWithParam<Stretch> {};

TEST_P(FrameBudget, UpdateAndDrawStayFarInsideAFrame) {
    const Stretch& s = GetParam();
    Canvas c;
    ASSERT_NE(c.sdl, nullptr) << SDL_GetError();
    Game g({.start = s.scene, .sets = {{"FRUITENO", "5"}}, .seed = 2});
    eng::Engine::get().setRenderer(&c.r);
    preparePictures(c.r);
    Worst w = timeFrames(c, s.seconds, s.input);
    RecordProperty("worst_update_ms", std::to_string(w.update));
    RecordProperty("worst_frame_ms", std::to_string(w.frame));
    RecordProperty("mean_frame_ms", std::to_string(w.total / std::max(1, w.frames)));
    EXPECT_LT(w.update, kUpdateBoundMs) << s.name << ": update at " << w.updateAt << " s";
    EXPECT_LT(w.frame, kFrameBoundMs) << s.name << ": update + draw at " << w.frameAt << " s";
    EXPECT_LT(w.total / std::max(1, w.frames), kMeanFrameBoundMs) << s.name << ": the average frame";
    RecordProperty("scene_changes", std::to_string(w.replacements));
    if (w.replacements)
        EXPECT_LT(w.replacementFrame, kFrameBoundMs)
            << s.name << ": frame of a scene change (its update " << w.replacementUpdate << " ms)";
}

INSTANTIATE_TEST_SUITE_P(
    BusyStretches, FrameBudget,
    ::testing::Values(
        // The bar fills, then the fade to the title screen and the replacement in it.
        Stretch{"LoadingIntoTheTitle", "Loading", 7.5, {}},
        // The title's entrance with its particles and dropping food, then Play opens the dish list.
        Stretch{"TitleEntrance", "MainScreen", 7.0,
                [](int f) {
                    if (f == 330 || f == 331) queue(f == 330 ? eng::InputEvent::TouchDown : eng::InputEvent::TouchUp,
                                                    centre("playButton").x, centre("playButton").y);
                }},
        // The dish strip slides by and back, is dragged about, then a dish opens the loading screen.
        Stretch{"DishStrip", "LevelScreen", 9.0,
                [](int f) {
                    if (f < 450) return sweep(480, 330)(f);
                    static eng::Vec2 dish;
                    if (f == 480)
                        for (int k = 1; k <= 5; ++k)
                            if (eng::Vec2 c = centre("dishButtons[" + std::to_string(k) + "]"); c.x > 100 && c.x < 668)
                                dish = c;
                    if (f == 480 || f == 481)
                        queue(f == 480 ? eng::InputEvent::TouchDown : eng::InputEvent::TouchUp, dish.x, dish.y);
                }},
        // The fruit list swings, then is dragged about.
        Stretch{"FruitList", "Juice_S1", 6.0, sweep(698, 150)},
        // Bowl, jug and water jug come in.
        Stretch{"BlendingEntrance", "Juice_S2", 4.0, {}},
        // The glass arrives, the jug pours, and both decoration panels come in and tease their lists.
        Stretch{"DecorationPanels", "Juice_S3", 16.0,
                [](int f) {
                    if (f == 282) queue(eng::InputEvent::TouchDown, centre("jug").x, centre("jug").y);
                    if (f == 283) queue(eng::InputEvent::TouchMove, centre("glass").x, centre("glass").y);
                    if (f == 284) queue(eng::InputEvent::TouchUp, centre("glass").x, centre("glass").y);
                    if (f == 600 || f == 601) queue(f == 600 ? eng::InputEvent::TouchDown : eng::InputEvent::TouchUp,
                                                    centre("categoryButtons[1]").x, centre("categoryButtons[1]").y);
                    if (f == 850 || f == 851) queue(f == 850 ? eng::InputEvent::TouchDown : eng::InputEvent::TouchUp,
                                                    centre("categoryButtons[2]").x, centre("categoryButtons[2]").y);
                }},
        // A finger on the glass drinks it.
        Stretch{"Drinking", "Juice_S4", 6.0,
                [](int f) {
                    if (f == 30) queue(eng::InputEvent::TouchDown, 384, 367);
                }}),
    [](const ::testing::TestParamInfo<Stretch>& info) { return std::string(info.param.name); });

TEST(WholeDish, PlaysHeadlessInMoments) {
    const std::string cmd = std::string(TAVOLETTE_BINARY) + " --headless --seed 7 --assets " + TAVOLETTE_ASSETS_DIR +
                            " --script " + TAVOLETTE_SOURCE_DIR + "/tests/scripts/juice.script > /dev/null";
    auto t0 = Clock::now();
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const double seconds = ms(Clock::now() - t0) / 1000;
    RecordProperty("seconds", std::to_string(seconds));
    EXPECT_LT(seconds, 5.0 * kSlowdown);  // about two and a half minutes of game time
}

// Asked for (TAVOLETTE_FRAME_STATS), the window's frame times give the frames an eating stage bit on, and those
// the juice was sipped on, one line of their own for the scene: as many as the child's bites, and the frames
// of holding the glass. The benchmark reads these lines (tools/bench/run).
TEST(WholeDish, WindowCountsTheBiteFramesOnTheirOwn) {
    struct Case {
        const char* stage;
        const char* script;
        const char* mark;
        int least, most;
    } cases[] = {
        {"Pancake_S4", "wait 1.5\ntap 384 470\nwait 0.3\ntap 384 470\nwait 0.3\ntap 384 470\nwait 0.5\nquit\n",
         "bite", 3, 3},
        {"Juice_S4", "wait 0.5\ndown 384 367\nwait 1.5\nup 384 367\nwait 0.3\nquit\n", "sip", 10, 20},
    };
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "bite_frames";
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        const std::filesystem::path script = dir / (std::string(c.stage) + ".script"), err = dir / "stderr.txt";
        std::ofstream(script) << c.script;
        // The window tests' window: SDL's dummy video driver and its software renderer.
        const std::string cmd = std::string("SDL_VIDEODRIVER=dummy TAVOLETTE_FRAME_STATS=1 ") + TAVOLETTE_BINARY + " --seed 7 --assets " +
                                TAVOLETTE_ASSETS_DIR + " --start " + c.stage + " --script " + script.string() +
                                " > /dev/null 2> " + err.string();
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::stringstream text;
        text << std::ifstream(err).rdbuf();
        std::smatch m;
        const std::string all = text.str();
        const std::regex line("scene " + std::string(c.stage) + ", " + c.mark +
                              " frames: (\\d+), mean [\\d.]+ ms, worst [\\d.]+ ms");
        ASSERT_TRUE(std::regex_search(all, m, line)) << all;
        EXPECT_GE(std::stoi(m[1]), c.least) << all;
        EXPECT_LE(std::stoi(m[1]), c.most) << all;
    }
}

}  // namespace
