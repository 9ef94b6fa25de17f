// Audio: silent mode (no device) still hands out ids and traces; with a device (SDL's dummy driver), stale
// ids never stop a newer sound on the same channel and the effects volume reaches every channel.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Audio.h"
#include "Engine.h"
#include "Trace.h"

using namespace eng;

namespace {

// A 16-bit mono WAV of `samples` samples at `rate`, each from `sample(i)`.
template <class Sample>
void writeWav(const std::filesystem::path& p, uint32_t rate, uint32_t samples, Sample sample) {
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
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>(sample(i)));
}

// Closes the sound device a test opened, however the test ends.
struct ClosesAudio {
    Audio& a;
    ~ClosesAudio() { a.close(); }
};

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
        writeWav(p, 22050, 22050, [](uint32_t i) { return int16_t((i / 50) % 2 ? 2000 : -2000); });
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
    ClosesAudio close{audio};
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
    ClosesAudio close{audio};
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

// A scene asks, as it is made, for the sounds it will play to be decoded ahead: nothing is decoded while the
// device is closed, one sound a step once it is open, each once, and what was asked for is kept through the
// next letting go (the scene before it going) but not through the one after. A sound decoded ahead plays
// without its file; one let go is read again, and found missing.
TEST_F(AudioTest, SoundsAskedForAheadAreDecodedOnceAndKeptThroughTheNextLettingGo) {
    Audio& audio = Engine::get().audio();
    std::filesystem::copy_file(dir_ / "tap.wav", dir_ / "pop.wav");
    audio.decodeAhead("pop.wav");
    audio.decodeAhead("pop.wav");
    EXPECT_FALSE(audio.decodeAheadStep());  // closed
    if (!audio.open()) GTEST_SKIP() << "no audio driver, not even the dummy one: " << SDL_GetError();
    ClosesAudio close{audio};
    EXPECT_TRUE(audio.decodeAheadStep());
    EXPECT_FALSE(audio.decodeAheadStep());  // asked twice, decoded once
    std::filesystem::remove(dir_ / "pop.wav");
    audio.releaseUnusedEffects();
    EXPECT_TRUE(audio.isEffectPlaying(audio.playEffect("pop.wav")));
    EXPECT_TRUE(events("asset.missing").empty());
    audio.stopAllEffects();
    audio.releaseUnusedEffects();
    audio.playEffect("pop.wav");
    EXPECT_EQ(events("asset.missing").size(), 1u);
}

// Through a scene change with a fade the host lets go twice, as the fade begins (keeping what was asked for)
// and when the scene before is gone: the incoming scene's sounds asked for ahead are kept through both, and go
// at the next scene change.
TEST_F(AudioTest, SoundsAskedForAheadAreKeptThroughAFadesTwoLettingsGo) {
    Audio& audio = Engine::get().audio();
    if (!audio.open()) GTEST_SKIP() << "no audio driver, not even the dummy one: " << SDL_GetError();
    ClosesAudio close{audio};
    // A file of its own: the engine reports a missing file once per run, and other tests use theirs.
    std::filesystem::copy_file(dir_ / "tap.wav", dir_ / "stew.wav");
    audio.decodeAhead("stew.wav");
    audio.releaseUnusedEffects(true);  // the fade begins
    EXPECT_TRUE(audio.decodeAheadStep());
    std::filesystem::remove(dir_ / "stew.wav");
    audio.releaseUnusedEffects();  // the scene before is gone
    audio.stopEffect(audio.playEffect("stew.wav"));
    EXPECT_TRUE(events("asset.missing").empty());
    audio.releaseUnusedEffects(true);  // the next scene change
    audio.releaseUnusedEffects();
    audio.playEffect("stew.wav");
    EXPECT_EQ(events("asset.missing").size(), 1u);
}

namespace {

void tick(int n) {
    for (int i = 0; i < n; ++i) Engine::get().tick();
}

// The kinds of the effect events traced so far, in order.
std::vector<std::string> effectKinds() {
    std::vector<std::string> out;
    for (const auto& e : Engine::get().trace().events())
        if (e["ev"].get<std::string>().rfind("sfx.", 0) == 0) out.push_back(e["ev"]);
    return out;
}

// Seconds of a 16-bit mono sine at 44.1 kHz, `amplitude` of full scale.
void writeSine(const std::filesystem::path& p, double amplitude, double seconds, double hz) {
    const uint32_t rate = 44100;
    writeWav(p, rate, uint32_t(rate * seconds), [&](uint32_t i) {
        return int16_t(std::lround(amplitude * 32767 * std::sin(2 * M_PI * hz * i / rate)));
    });
}

}  // namespace

// A voice speaks until its length has passed in game time (with or without a device); a new voice ends the one
// still speaking, traced as its stop just before the new one's start. Other effects never end a voice.
TEST_F(AudioTest, VoicesSpeakOneAtATimeForTheirLength) {
    Audio audio;
    audio.setVoices({{"hello.mp3", 1.0}, {"bye.mp3", 0.5}});
    const unsigned hello = audio.playEffect("hello.mp3");
    EXPECT_TRUE(audio.voiceSpeaking());
    audio.playEffect("tap.wav");
    tick(30);
    EXPECT_TRUE(audio.voiceSpeaking());
    EXPECT_TRUE(events("sfx.stop").empty());
    audio.playEffect("bye.mp3");
    ASSERT_EQ(events("sfx.stop").size(), 1u);
    EXPECT_EQ(events("sfx.stop")[0]["id"], hello);
    auto k = effectKinds();
    ASSERT_GE(k.size(), 2u);
    EXPECT_EQ(k[k.size() - 2], "sfx.stop");
    EXPECT_EQ(k.back(), "sfx.play");
    tick(29);
    EXPECT_TRUE(audio.voiceSpeaking());
    tick(2);
    EXPECT_FALSE(audio.voiceSpeaking());
    audio.playEffect("hello.mp3");  // bye has finished: nothing to end
    EXPECT_EQ(events("sfx.stop").size(), 1u);
    audio.stopAllEffects();
    EXPECT_FALSE(audio.voiceSpeaking());
    tick(1);
    audio.stopEffect(audio.playEffect("bye.mp3"));
    EXPECT_FALSE(audio.voiceSpeaking());
}

// The pancake flip starts its sizzle several times in one frame: one sound, one id, traced once. A loop is a
// sound of its own each time, and a one-shot stopped in its frame starts again.
TEST_F(AudioTest, TheSameEffectStartedSeveralTimesInOneFrameIsOneSound) {
    Audio audio;
    std::set<unsigned> ids;
    for (int i = 0; i < 7; ++i) ids.insert(audio.playEffect("tap.wav"));
    EXPECT_EQ(ids.size(), 1u);
    EXPECT_EQ(events("sfx.play").size(), 1u);
    EXPECT_NE(audio.playEffect("tap.wav", true), audio.playEffect("tap.wav", true));
    audio.stopEffect(*ids.begin());
    EXPECT_NE(audio.playEffect("tap.wav"), *ids.begin());
    tick(1);
    audio.playEffect("tap.wav");
    EXPECT_EQ(events("sfx.play").size(), 5u);
}

TEST_F(AudioTest, TheVoiceListNamesTheVoicesWithTheirLengths) {
    {
        std::ofstream f(dir_ / "voices.list");
        f << "# spoken lines\nAdd Flour.mp3\t1.25\r\nodd.mp3\tlong\nbare.mp3\n\n";
    }
    Audio audio;
    ASSERT_TRUE(audio.loadVoiceList("voices.list"));
    EXPECT_TRUE(audio.isVoice("Add Flour.mp3"));
    EXPECT_TRUE(audio.isVoice("odd.mp3"));
    EXPECT_TRUE(audio.isVoice("bare.mp3"));
    EXPECT_FALSE(audio.isVoice("tap.wav"));
    EXPECT_FALSE(audio.isVoice("# spoken lines"));
    audio.playEffect("Add Flour.mp3");
    tick(74);
    EXPECT_TRUE(audio.voiceSpeaking());
    tick(2);
    EXPECT_FALSE(audio.voiceSpeaking());
    audio.playEffect("odd.mp3");  // no length to go by, and no device to measure: a default
    tick(int(Audio::kDefaultVoiceSeconds * 60) - 1);
    EXPECT_TRUE(audio.voiceSpeaking());
    tick(2);
    EXPECT_FALSE(audio.voiceSpeaking());

    EXPECT_FALSE(audio.loadVoiceList("nowhere.list"));
    EXPECT_FALSE(audio.isVoice("Add Flour.mp3"));
    ASSERT_FALSE(events("asset.missing").empty());
    EXPECT_EQ(events("asset.missing").back()["file"], "nowhere.list");
}

// Mixed through SDL's disk driver (which writes what a device would play): seven loud sounds started together
// come out under full scale, and a sound alone passes the limiter at its own level.
TEST_F(AudioTest, TheMixNeverClipsAndASoundAloneKeepsItsLevel) {
    const std::filesystem::path raw = dir_ / "mix.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    struct Restore {
        ~Restore() {
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            ::unsetenv("SDL_DISKAUDIOFILE");
        }
    } restore;
    writeSine(dir_ / "loud.wav", 0.7, 0.5, 440);  // -3 dBFS, the effects' own peak
    writeSine(dir_ / "lone.wav", 0.7, 0.3, 440);
    Audio audio;
    if (!audio.open()) GTEST_SKIP() << "no disk audio driver: " << SDL_GetError();
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    ASSERT_EQ(format, AUDIO_F32SYS);
    audio.playEffect("lone.wav");
    SDL_Delay(1000);  // well apart, even if the driver's thread runs late
    for (int i = 0; i < 7; ++i) {
        audio.playEffect("loud.wav");
        tick(1);  // a frame apart: seven sounds, nearly in phase
    }
    SDL_Delay(700);
    audio.close();

    std::ifstream f(raw, std::ios::binary);
    std::vector<float> samples;
    float v = 0;
    while (f.read(reinterpret_cast<char*>(&v), sizeof v)) samples.push_back(v);
    const size_t split = size_t(0.6 * rate) * size_t(channels);
    ASSERT_GT(samples.size(), 2 * split);
    float alone = 0, together = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        float& peak = i < split ? alone : together;
        peak = std::max(peak, std::fabs(samples[i]));
    }
    EXPECT_NEAR(alone, 0.7f, 0.01f);
    EXPECT_GT(together, 0.85f);  // loud indeed: it met the ceiling
    EXPECT_LT(together, 0.9f);   // and stayed under it, well clear of full scale
}
