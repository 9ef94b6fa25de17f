// Audio: silent mode (no device) still hands out ids and traces; with a device (SDL's dummy driver), stale
// ids never stop a newer sound on the same channel and the effects volume reaches every channel.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "Audio.h"
#include "Engine.h"
#include "Trace.h"

using namespace eng;

namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);  // never a real sound device in tests
        Engine::get().reset();
        savedAssets_ = Engine::get().assetsDir();
        dir_ = std::filesystem::temp_directory_path() / ("tavolette_audio_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        writeTone(dir_ / "tap.wav");
        Engine::get().setAssetsDir(dir_.string());
    }
    void TearDown() override {
        Engine::get().setAssetsDir(savedAssets_);
        Engine::get().reset();
        std::filesystem::remove_all(dir_);
    }
    static std::vector<nlohmann::json> events(const std::string& kind) {
        return Engine::get().trace().eventsOf(kind);
    }
    // A second of a quiet 16-bit mono square wave.
    static void writeTone(const std::filesystem::path& p) {
        const uint32_t rate = 22050, samples = rate;
        std::ofstream f(p, std::ios::binary);
        auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
        f.write("RIFF", 4);
        u32(36 + samples * 2);
        f.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(1);
        u32(rate);
        u32(rate * 2);
        u16(2);
        u16(16);
        f.write("data", 4);
        u32(samples * 2);
        for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i / 50) % 2 ? 2000 : -2000));
    }
    std::filesystem::path dir_;
    std::string savedAssets_;
};

}  // namespace

TEST_F(AudioTest, SilentModeStillTracesAndHandsOutIds) {
    Audio audio;  // never opened: no device
    ASSERT_FALSE(audio.isOpen());
    audio.playBackgroundMusic("tap.wav", true);
    const unsigned a = audio.playEffect("tap.wav", true);
    const unsigned b = audio.playEffect("missing.mp3");
    const unsigned c = audio.playEffect("missing.mp3", true);  // a loop: not the same sound as b
    EXPECT_NE(a, 0u);
    EXPECT_EQ(std::set<unsigned>({a, b, c}).size(), 3u);
    EXPECT_FALSE(audio.isEffectPlaying(a));
    audio.stopEffect(a);
    audio.stopAllEffects();
    audio.setBackgroundMusicVolume(0.4f);
    audio.setEffectsVolume(7);  // clamped
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    audio.stopBackgroundMusic();

    auto plays = events("sfx.play");
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0]["file"], "tap.wav");
    EXPECT_EQ(plays[0]["loop"], true);
    EXPECT_EQ(plays[0]["id"], a);
    EXPECT_EQ(plays[1]["loop"], false);
    ASSERT_EQ(events("sfx.stop").size(), 1u);
    EXPECT_EQ(events("sfx.stop")[0]["id"], a);
    EXPECT_EQ(events("sfx.stopall").size(), 1u);
    ASSERT_EQ(events("music.play").size(), 1u);
    EXPECT_EQ(events("music.play")[0]["loop"], true);
    EXPECT_EQ(events("volume.music")[0]["value"], 0.4);
    EXPECT_EQ(events("volume.effects")[0]["value"], 1.0);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1.0f);
    // A missing file is reported once, however often it is played.
    auto missing = events("asset.missing");
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0]["file"], "missing.mp3");
}

TEST_F(AudioTest, StaleIdNeverStopsTheSoundNowOnItsChannel) {
    Audio audio;
    if (!audio.open()) GTEST_SKIP() << "no audio driver, not even the dummy one: " << SDL_GetError();
    const unsigned first = audio.playEffect("tap.wav", true);
    ASSERT_TRUE(audio.isEffectPlaying(first));
    audio.stopEffect(first);
    EXPECT_FALSE(audio.isEffectPlaying(first));
    const unsigned second = audio.playEffect("tap.wav", true);  // takes the channel the first one had
    ASSERT_TRUE(audio.isEffectPlaying(second));
    audio.stopEffect(first);
    EXPECT_TRUE(audio.isEffectPlaying(second));
    EXPECT_FALSE(audio.isEffectPlaying(first));

    // The effects volume scales every channel, also those a later effect will use; gain scales one play.
    audio.setEffectsVolume(0.5f);
    EXPECT_EQ(Mix_Volume(-1, -1), MIX_MAX_VOLUME / 2);  // the average over all channels
    const unsigned quiet = audio.playEffect("tap.wav", false, 1.0f, -1.0f, 0.5f);
    EXPECT_TRUE(audio.isEffectPlaying(quiet));
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(second));
    EXPECT_FALSE(audio.isEffectPlaying(quiet));
    audio.close();
    EXPECT_FALSE(audio.isOpen());
}

// The app in the background is silent: the frame loop stopping pauses music and effects where they are (an
// effect started meanwhile starts paused) and its start resumes them; music the game paused stays paused.
TEST_F(AudioTest, StoppingTheFrameLoopPausesMusicAndEffectsUntilItStarts) {
    auto& engine = Engine::get();
    Audio& audio = engine.audio();
    if (!audio.open()) GTEST_SKIP() << "no audio driver, not even the dummy one: " << SDL_GetError();
    struct Close {
        Audio& a;
        ~Close() { a.close(); }
    } close{audio};
    audio.playBackgroundMusic("tap.wav", true);
    const unsigned loop = audio.playEffect("tap.wav", true);
    ASSERT_TRUE(audio.isEffectPlaying(loop));
    EXPECT_EQ(Mix_Paused(-1), 0);

    engine.stopLoop();
    EXPECT_TRUE(audio.isSuspended());
    EXPECT_EQ(Mix_Paused(-1), 1);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    audio.playEffect("tap.wav");
    EXPECT_EQ(Mix_Paused(-1), 2);
    engine.startLoop();
    EXPECT_FALSE(audio.isSuspended());
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_TRUE(audio.isEffectPlaying(loop));

    audio.pauseBackgroundMusic();
    engine.stopLoop();
    engine.startLoop();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    audio.resumeBackgroundMusic();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    // Not traced: the trace of a run with and without a device stays the same.
    EXPECT_EQ(events("loop.stop").size(), 2u);
    EXPECT_EQ(events("sfx.play").size(), 2u);
}

// The window's host opens the device after the first frame: music the game started before then plays once the
// device is open, as the game has left it meanwhile (playing, paused, or stopped).
TEST_F(AudioTest, MusicAskedForBeforeTheDeviceOpensStartsWhenItOpens) {
    Audio& audio = Engine::get().audio();
    struct Case {
        const char* what;
        void (Audio::*meanwhile)();
        int playing, paused;
    } cases[] = {{"playing", nullptr, 1, 0},
                 {"paused", &Audio::pauseBackgroundMusic, 1, 1},
                 {"stopped", &Audio::stopBackgroundMusic, 0, 0}};
    for (const Case& c : cases) {
        audio.playBackgroundMusic("tap.wav", true);
        if (c.meanwhile) (audio.*c.meanwhile)();
        if (!audio.open()) GTEST_SKIP() << "no audio driver, not even the dummy one: " << SDL_GetError();
        EXPECT_EQ(Mix_PlayingMusic(), c.playing) << c.what;
        if (c.playing) EXPECT_EQ(Mix_PausedMusic(), c.paused) << c.what;
        audio.close();
    }
    EXPECT_EQ(events("music.play").size(), 3u);  // traced when asked for, not again when the device opens
}

// After a scene change the window's host lets go of the decoded sounds: one still playing (a loop carried over)
// is kept and goes on, the others are decoded again when played again, and a missing file is reported once.
TEST_F(AudioTest, LettingGoOfUnusedSoundsKeepsThosePlaying) {
    Audio& audio = Engine::get().audio();
    if (!audio.open()) GTEST_SKIP() << "no audio driver, not even the dummy one: " << SDL_GetError();
    struct Close {
        Audio& a;
        ~Close() { a.close(); }
    } close{audio};
    std::filesystem::copy_file(dir_ / "tap.wav", dir_ / "pop.wav");
    const unsigned loop = audio.playEffect("tap.wav", true);
    audio.stopEffect(audio.playEffect("pop.wav"));
    audio.playEffect("nowhere.wav");
    audio.releaseUnusedEffects();
    EXPECT_TRUE(audio.isEffectPlaying(loop));
    EXPECT_TRUE(audio.isEffectPlaying(audio.playEffect("pop.wav")));
    audio.playEffect("nowhere.wav");
    EXPECT_EQ(events("asset.missing").size(), 1u);
    audio.stopAllEffects();
    audio.releaseUnusedEffects();
    EXPECT_TRUE(audio.isEffectPlaying(audio.playEffect("tap.wav")));
}
