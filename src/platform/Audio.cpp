// Music and sound effects through SDL2_mixer. Without a sound device every call still traces and hands out
// ids, so the game (and its tests) behave the same, only silently.
#include "Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <deque>
#include <set>
#include <vector>

#include "Services.h"
#include "Trace.h"

namespace eng {

namespace {

constexpr int kChannels = 32;

float clampVolume(float v) {
    if (std::isnan(v)) return 0;
    return std::clamp(v, 0.0f, 1.0f);
}

// Volumes go to the trace rounded, so 0.4f reads back as 0.4.
double traced(float v) { return std::round(static_cast<double>(v) * 1e6) / 1e6; }

int mixVolume(float v) { return static_cast<int>(std::lround(clampVolume(v) * MIX_MAX_VOLUME)); }

// The mixer sums the channels in floating point, so the sum may pass full scale; this look-ahead limiter on
// the output brings every sample under the ceiling. It sees a peak `ahead_` frames before it goes out and
// eases the gain down over that time, then lets it back up slowly, so a loud moment is turned down smoothly
// and everything quieter passes untouched (only delayed by those frames, 1.5 ms).
class Limiter {
public:
    static constexpr float kCeiling = 0.891f;  // -1 dBFS

    void configure(int rate, int channels) {
        channels_ = std::max(1, channels);
        ahead_ = std::max(8, rate / 690);  // about 1.5 ms
        delay_.assign(size_t(ahead_) * size_t(channels_), 0.0f);
        need_.assign(size_t(ahead_), 1.0f);
        pos_ = 0;
        gain_ = 1;
        attack_ = 1 - std::exp(-4.0f / float(ahead_));
        release_ = 1 - std::exp(-1.0f / (float(std::max(rate, 1)) * 0.12f));
    }

    int channels() const { return channels_; }

    void process(float* x, int frames) {
        for (int f = 0; f < frames; ++f) {
            float* in = x + size_t(f) * size_t(channels_);
            float peak = 0;
            for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::fabs(in[c]));
            const float need = peak > kCeiling ? kCeiling / peak : 1.0f;
            float target = need;
            for (float n : need_) target = std::min(target, n);
            gain_ += (target - gain_) * (target < gain_ ? attack_ : release_);
            float* out = delay_.data() + size_t(pos_) * size_t(channels_);
            // The frame leaving now never gets more gain than it needs itself, whatever the smoothing did.
            const float g = std::min(gain_, need_[size_t(pos_)]);
            for (int c = 0; c < channels_; ++c) {
                const float delayed = out[c];
                out[c] = in[c];
                in[c] = delayed * g;
            }
            need_[size_t(pos_)] = need;
            pos_ = (pos_ + 1) % ahead_;
        }
    }

private:
    int channels_ = 2, ahead_ = 64, pos_ = 0;
    std::vector<float> delay_, need_;
    float gain_ = 1, attack_ = 0.1f, release_ = 0.001f;
};

// The mixer's post-mix hook: `len` bytes of interleaved float frames.
void limitOutput(void* limiter, Uint8* stream, int len) {
    auto* l = static_cast<Limiter*>(limiter);
    l->process(reinterpret_cast<float*>(stream), len / int(sizeof(float)) / l->channels());
}

}  // namespace

struct Audio::Impl {
    std::map<std::string, Mix_Chunk*> chunks;  // null: the file is missing or unreadable
    std::set<std::string> reported;            // files already traced as missing
    std::map<std::string, bool> exists;        // silent mode: whether a file is there
    std::deque<std::string> ahead;             // asked to be decoded ahead, not yet
    std::set<std::string> keptAhead;           // asked for since the last release: kept through it
    Mix_Music* music = nullptr;
    std::string musicFile;
    // Music asked for while the device was not open yet: it starts when the device opens.
    bool musicWaits = false, musicLoop = false;
    // Which effect id owns each channel: a stale id no longer matches and so never stops a newer sound.
    std::vector<unsigned> owner = std::vector<unsigned>(kChannels, 0);
    std::vector<float> gain = std::vector<float>(kChannels, 1.0f);
    std::map<unsigned, int> channelOf;
    // Spoken lines and their lengths; the voice speaking now (0: none) and the game time it ends at.
    std::map<std::string, double> voices;
    unsigned voiceId = 0;
    double voiceEnds = 0;
    // One-shot effects started in the frame `startsFrame`, with their ids.
    std::map<std::string, unsigned> starts;
    uint64_t startsFrame = std::numeric_limits<uint64_t>::max();
    Limiter limiter;
    double bytesPerSecond = 44100.0 * 2 * sizeof(float);  // of the decoded sounds

    void forgetStart(unsigned id) {
        for (auto it = starts.begin(); it != starts.end(); ++it)
            if (it->second == id) {
                starts.erase(it);
                return;
            }
    }

    void reportMissing(const std::string& file) {
        if (reported.insert(file).second) services::trace().event("asset.missing", {{"file", file}});
    }

    // Silent mode still notices missing files, so the trace is the same with or without a device.
    void checkExists(const std::string& file) {
        auto it = exists.find(file);
        if (it == exists.end()) {
            std::error_code ec;
            it = exists.emplace(file, std::filesystem::is_regular_file(services::assets().path(file), ec)).first;
        }
        if (!it->second) reportMissing(file);
    }

    Mix_Chunk* chunk(const std::string& file) {
        auto it = chunks.find(file);
        if (it != chunks.end()) return it->second;
        Mix_Chunk* c = Mix_LoadWAV(services::assets().path(file).c_str());
        chunks.emplace(file, c);
        if (!c) reportMissing(file);
        return c;
    }

    void freeAll() {
        if (music) {
            Mix_HaltMusic();
            Mix_FreeMusic(music);
            music = nullptr;
        }
        musicFile.clear();
        musicWaits = false;
        for (auto& [file, c] : chunks)
            if (c) Mix_FreeChunk(c);
        chunks.clear();
        std::fill(owner.begin(), owner.end(), 0);
        channelOf.clear();
    }
};

Audio::Audio() : impl_(std::make_unique<Impl>()) {}

Audio::~Audio() { close(); }

bool Audio::open() {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;  // counted: close() gives it back
    Mix_Init(MIX_INIT_MP3);
    // Float samples: the channels sum without clipping, and the limiter brings the sum under full scale
    // (SDL converts to whatever the device takes).
    if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    int rate = 44100, channels = 2;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    impl_->bytesPerSecond = std::max(1.0, double(rate) * std::max(1, channels) * (SDL_AUDIO_BITSIZE(format) / 8));
    if (format == AUDIO_F32SYS) {
        impl_->limiter.configure(rate, channels);
        Mix_SetPostMix(limitOutput, &impl_->limiter);
    }
    open_ = true;
    Mix_VolumeMusic(mixVolume(musicVolume_));
    for (int ch = 0; ch < kChannels; ++ch) Mix_Volume(ch, mixVolume(effectsVolume_));
    // The host opens the device once the first frame is shown: the music the game started before then
    // starts now, paused if the game or the background has paused it meanwhile.
    if (impl_->musicWaits) {
        impl_->musicWaits = false;
        startMusic(impl_->musicFile, impl_->musicLoop);
    }
    return true;
}

void Audio::close() {
    if (!open_) return;
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    impl_->freeAll();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

void Audio::playBackgroundMusic(const std::string& file, bool loop) {
    services::trace().event("music.play", {{"file", file}, {"loop", loop}});
    musicPaused_ = false;
    if (!open_) {
        impl_->checkExists(file);
        impl_->musicFile = file;
        impl_->musicWaits = true;
        impl_->musicLoop = loop;
        return;
    }
    startMusic(file, loop);
}

void Audio::startMusic(const std::string& file, bool loop) {
    if (impl_->music && impl_->musicFile != file) {
        Mix_HaltMusic();
        Mix_FreeMusic(impl_->music);
        impl_->music = nullptr;
    }
    if (!impl_->music) {
        impl_->music = Mix_LoadMUS(services::assets().path(file).c_str());
        impl_->musicFile = file;
        if (!impl_->music) {
            impl_->reportMissing(file);
            return;
        }
    }
    Mix_VolumeMusic(mixVolume(musicVolume_));
    Mix_PlayMusic(impl_->music, loop ? -1 : 1);
    if (suspended_ || musicPaused_) Mix_PauseMusic();
}

void Audio::stopBackgroundMusic() {
    impl_->musicWaits = false;
    if (open_) Mix_HaltMusic();
}

void Audio::pauseBackgroundMusic() {
    musicPaused_ = true;
    if (open_) Mix_PauseMusic();
}

void Audio::resumeBackgroundMusic() {
    musicPaused_ = false;
    if (open_ && !suspended_) Mix_ResumeMusic();
}

void Audio::suspend() {
    if (suspended_) return;
    suspended_ = true;
    if (!open_) return;
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void Audio::resume() {
    if (!suspended_) return;
    suspended_ = false;
    if (!open_) return;
    Mix_Resume(-1);
    if (!musicPaused_) Mix_ResumeMusic();
}

void Audio::setBackgroundMusicVolume(float v) {
    musicVolume_ = clampVolume(v);
    services::trace().event("volume.music", {{"value", traced(musicVolume_)}});
    if (open_) Mix_VolumeMusic(mixVolume(musicVolume_));
}

void Audio::setEffectsVolume(float v) {
    effectsVolume_ = clampVolume(v);
    services::trace().event("volume.effects", {{"value", traced(effectsVolume_)}});
    if (!open_) return;
    // Every channel, playing or not, so effects started later play at this volume too.
    for (int ch = 0; ch < kChannels; ++ch) Mix_Volume(ch, mixVolume(effectsVolume_ * impl_->gain[ch]));
}

unsigned Audio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    // Pitch is not applied: the mixer has no resampling per channel and the game only ever plays at 1.0.
    (void)pitch;
    auto takeId = [this] {
        unsigned id = nextId_++;
        if (nextId_ == 0) nextId_ = 1;  // ids are never 0, also after wrapping around
        return id;
    };
    if (quiet_) return takeId();
    const uint64_t frame = services::clock().frame;
    if (impl_->startsFrame != frame) {
        impl_->starts.clear();
        impl_->startsFrame = frame;
    }
    if (!loop)
        if (auto again = impl_->starts.find(file); again != impl_->starts.end()) return again->second;
    const unsigned id = takeId();
    const auto voice = impl_->voices.find(file);
    const bool isVoiceLine = voice != impl_->voices.end();
    if (isVoiceLine && voiceSpeaking()) stopEffect(impl_->voiceId);
    services::trace().event("sfx.play", {{"file", file}, {"loop", loop}, {"id", id}});
    if (!loop) impl_->starts[file] = id;
    if (isVoiceLine) {
        impl_->voiceId = id;
        const double length = voice->second > 0 ? voice->second : kDefaultVoiceSeconds;
        impl_->voiceEnds = loop ? std::numeric_limits<double>::infinity() : services::clock().time + length;
    }
    if (!open_) {
        impl_->checkExists(file);
        return id;
    }
    Mix_Chunk* c = impl_->chunk(file);
    if (!c) return id;
    if (isVoiceLine && voice->second <= 0 && !loop) {
        // No length on the list: the decoded sound's own.
        impl_->voiceEnds = services::clock().time + double(c->alen) / impl_->bytesPerSecond;
    }
    const int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) return id;  // every channel busy: this one stays silent
    if (suspended_) Mix_Pause(ch);
    if (unsigned old = impl_->owner[ch]) impl_->channelOf.erase(old);
    impl_->owner[ch] = id;
    impl_->channelOf[id] = ch;
    const float g = std::isnan(gain) ? 1.0f : std::clamp(gain, 0.0f, 1.0f);
    impl_->gain[ch] = g;
    Mix_Volume(ch, mixVolume(effectsVolume_ * g));
    const float p = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    const auto left = static_cast<Uint8>(std::lround(255 * (p > 0 ? 1 - p : 1.0f)));
    const auto right = static_cast<Uint8>(std::lround(255 * (p < 0 ? 1 + p : 1.0f)));
    Mix_SetPanning(ch, left, right);  // 255/255 removes the panning left by an earlier sound on this channel
    return id;
}

void Audio::stopEffect(unsigned id) {
    services::trace().event("sfx.stop", {{"id", id}});
    if (id == impl_->voiceId) impl_->voiceId = 0;
    impl_->forgetStart(id);  // started again in this frame, it sounds again
    if (!open_) return;
    auto it = impl_->channelOf.find(id);
    if (it == impl_->channelOf.end()) return;
    const int ch = it->second;
    if (impl_->owner[ch] == id) {
        Mix_HaltChannel(ch);
        impl_->owner[ch] = 0;
    }
    impl_->channelOf.erase(it);
}

void Audio::stopAllEffects() {
    services::trace().event("sfx.stopall");
    impl_->voiceId = 0;
    impl_->starts.clear();
    if (!open_) return;
    Mix_HaltChannel(-1);
    std::fill(impl_->owner.begin(), impl_->owner.end(), 0);
    impl_->channelOf.clear();
}

bool Audio::preloadEffect(const std::string& file) {
    if (!open_ || impl_->chunks.count(file)) return false;
    Mix_Chunk* c = Mix_LoadWAV(services::assets().path(file).c_str());
    if (c) impl_->chunks.emplace(file, c);
    return c != nullptr;
}

void Audio::decodeAhead(const std::string& file) {
    if (impl_->keptAhead.insert(file).second) impl_->ahead.push_back(file);
}

bool Audio::decodeAheadStep() {
    if (!open_) return false;
    while (!impl_->ahead.empty()) {
        const std::string file = std::move(impl_->ahead.front());
        impl_->ahead.pop_front();
        if (impl_->chunks.count(file)) continue;  // played (or found missing) already
        preloadEffect(file);
        return true;
    }
    return false;
}

void Audio::releaseUnusedEffects(bool keepAsked) {
    if (!open_) return;
    std::set<Mix_Chunk*> playing;
    for (int ch = 0; ch < kChannels; ++ch)
        if (Mix_Playing(ch)) playing.insert(Mix_GetChunk(ch));  // paused channels count as playing
    std::set<std::string> kept;
    if (keepAsked) kept = impl_->keptAhead;
    else kept.swap(impl_->keptAhead);  // the next scene's asks start afresh
    for (auto it = impl_->chunks.begin(); it != impl_->chunks.end();) {
        if (it->second && !playing.count(it->second) && !kept.count(it->first)) {
            Mix_FreeChunk(it->second);
            it = impl_->chunks.erase(it);
        } else {
            ++it;
        }
    }
}

void Audio::setVoices(std::map<std::string, double> lengths) {
    impl_->voices = std::move(lengths);
    impl_->voiceId = 0;
}

bool Audio::loadVoiceList(const std::string& file) {
    std::ifstream in(services::assets().path(file));
    if (!in) {
        impl_->reportMissing(file);
        setVoices({});
        return false;
    }
    std::map<std::string, double> lengths;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // Names may hold spaces; the length follows the last tab.
        const size_t tab = line.rfind('\t');
        double seconds = 0;
        std::string name = line;
        if (tab != std::string::npos) {
            name = line.substr(0, tab);
            const std::string number = line.substr(tab + 1);
            char* end = nullptr;
            seconds = std::strtod(number.c_str(), &end);
            if (end == number.c_str() || !std::isfinite(seconds) || seconds < 0) seconds = 0;  // not a length
        }
        if (!name.empty()) lengths[name] = seconds;
    }
    setVoices(std::move(lengths));
    return true;
}

bool Audio::isVoice(const std::string& file) const { return impl_->voices.count(file) != 0; }

bool Audio::voiceSpeaking() const {
    return impl_->voiceId != 0 && services::clock().time < impl_->voiceEnds;
}

void Audio::forgetPlayState() {
    impl_->voiceId = 0;
    impl_->voiceEnds = 0;
    impl_->starts.clear();
    impl_->startsFrame = std::numeric_limits<uint64_t>::max();
    quiet_ = false;
}

bool Audio::isEffectPlaying(unsigned id) const {
    if (!open_) return false;
    auto it = impl_->channelOf.find(id);
    if (it == impl_->channelOf.end()) return false;
    return impl_->owner[it->second] == id && Mix_Playing(it->second) != 0;
}

}  // namespace eng
