// The mix as a device would play it: SDL's disk audio driver writes the game's output to a file, which is read
// back and looked at sample by sample. The game's busiest moments never clip.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <SDL_mixer.h>

#include "Audio.h"
#include "Engine.h"
#include "Harness.h"

using tavolette::test::Game;
using tavolette::test::GameOptions;

namespace {

// Opens the game's audio on the disk driver; close() gives back every sample written (interleaved floats).
class DiskMix {
public:
    explicit DiskMix(const std::string& name)
        : file_(std::filesystem::path(::testing::TempDir()) / ("tavolette_" + name + ".raw")) {
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
        opened_ = eng::Engine::get().audio().open();
        if (opened_) {
            Uint16 format = 0;
            Mix_QuerySpec(&rate_, &format, &channels_);
            float_ = format == AUDIO_F32SYS;
        }
    }
    ~DiskMix() {
        eng::Engine::get().audio().close();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::unsetenv("SDL_DISKAUDIOFILE");
        std::filesystem::remove(file_);
    }
    bool opened() const { return opened_ && float_; }
    std::vector<float> close() {
        eng::Engine::get().audio().close();
        std::ifstream f(file_, std::ios::binary);
        std::vector<float> samples;
        float v = 0;
        while (f.read(reinterpret_cast<char*>(&v), sizeof v)) samples.push_back(v);
        return samples;
    }
    int rate() const { return rate_; }

private:
    std::filesystem::path file_;
    bool opened_ = false, float_ = false;
    int rate_ = 44100, channels_ = 2;
};

// Game frames at the pace of the sound device, so that the sounds overlap as they would in play.
void inRealTime(Game& g, double seconds) {
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; i < int(std::lround(seconds * 60)); ++i) {
        g.frames(1);
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
}

struct Levels {
    float peak = 0;
    int clipped = 0;  // samples at or over full scale
};
Levels measure(const std::vector<float>& samples) {
    Levels l;
    for (float s : samples) {
        l.peak = std::max(l.peak, std::fabs(s));
        if (std::fabs(s) >= 1.0f) ++l.clipped;
    }
    return l;
}

bool ready(Game& g, const std::string& name, int marker = 255) {
    return runUntil(g, [&] { return g.node(name)->getOpacity() == marker; }, 30);
}

}  // namespace

// The flip drops the pancake back into the pan with its sizzles, over the music: heard as a device plays it,
// loud but never clipped.
TEST(Mix, ThePancakeFlipNeverClips) {
    Game g(GameOptions{.start = "Pancake_S2"});
    ASSERT_TRUE(ready(g, "stoveKnob"));
    g.tapNode("stoveKnob");
    ASSERT_TRUE(ready(g, "oilBottle"));
    g.dragNode("oilBottle", "panZone", 0.3);
    ASSERT_TRUE(ready(g, "batterSpoon"));
    g.tapNode("batterSpoon");
    ASSERT_TRUE(ready(g, "batterSpoon", 253));
    g.dragNode("batterSpoon", "panZone", 0.3);
    ASSERT_TRUE(ready(g, "flipSpatula"));

    DiskMix mix("flip");
    if (!mix.opened()) GTEST_SKIP() << "no disk audio driver: " << SDL_GetError();
    const size_t fries = g.events("sfx.play").size();
    g.dragNode("flipSpatula", "panZone", 0.3);
    inRealTime(g, 3.0);
    int sizzles = 0;
    const auto plays = g.events("sfx.play");
    for (size_t i = fries; i < plays.size(); ++i) sizzles += plays[i]["file"] == "snd_fry.mp3";
    EXPECT_GE(sizzles, 1);  // the flip came and went while the mix was written
    const Levels l = measure(mix.close());
    EXPECT_EQ(l.clipped, 0);
    EXPECT_GT(l.peak, 0.2f);
}

// The worst any scene can do: every effect and every voice of the pack started in the same frame, over the
// music (the voices end one another, so the last one speaks).
TEST(Mix, EverySoundOfThePackAtOnceNeverClips) {
    Game g(GameOptions{.start = "LevelScreen"});
    DiskMix mix("everything");
    if (!mix.opened()) GTEST_SKIP() << "no disk audio driver: " << SDL_GetError();
    inRealTime(g, 0.3);
    auto& audio = eng::Engine::get().audio();
    int started = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TAVOLETTE_ASSETS_DIR)) {
        const std::string file = entry.path().filename().string();
        if (entry.path().extension() != ".mp3" || file == "BackgroundMusic.mp3") continue;
        audio.playEffect(file);
        ++started;
    }
    EXPECT_GT(started, 40);
    inRealTime(g, 2.0);
    const Levels l = measure(mix.close());
    EXPECT_EQ(l.clipped, 0);
    EXPECT_GT(l.peak, 0.8f);  // loud enough to need the limiter
}
