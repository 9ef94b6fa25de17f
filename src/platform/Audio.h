// Background music and sound effects through SDL2_mixer. Audio that cannot open (no device) leaves the game
// silent: every call still works, returns ids and traces as usual.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace eng {

class Audio {
public:
    Audio();
    ~Audio();
    // Opens the device; false = silent mode. Music asked for before it opened starts then.
    bool open();
    void close();
    bool isOpen() const { return open_; }

    void playBackgroundMusic(const std::string& file, bool loop);  // traces "music.play" {file, loop}
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void setBackgroundMusicVolume(float v);  // 0..1, traces "volume.music" {value}
    float getBackgroundMusicVolume() const { return musicVolume_; }
    void setEffectsVolume(float v);          // 0..1, traces "volume.effects" {value}
    float getEffectsVolume() const { return effectsVolume_; }

    // Plays an effect; returns its id (never 0), also when the file is missing or audio is silent.
    // Traces "sfx.play" {file, loop, id}.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);  // traces "sfx.stop" {id}
    void stopAllEffects();         // traces "sfx.stopall"
    bool isEffectPlaying(unsigned id) const;
    // Decodes an effect ahead of its first play (the browser's host does this in idle time); quiet about
    // failures, which the first real play reports. False when there is nothing (more) to do for this file.
    bool preloadEffect(const std::string& file);
    // Frees the decoded effects no channel is playing (the window's host calls this after a scene change, so
    // only the current scene's sounds stay decoded); they are decoded again when played again. Files known to
    // be missing stay remembered.
    void releaseUnusedEffects();

    // The app leaving the foreground (the engine's frame loop stopping): music and every effect pause where
    // they are, and effects started meanwhile start paused; resume() carries on. Music the game paused itself
    // stays paused. Not traced.
    void suspend();
    void resume();
    bool isSuspended() const { return suspended_; }

private:
    void startMusic(const std::string& file, bool loop);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool open_ = false;
    bool suspended_ = false, musicPaused_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
    unsigned nextId_ = 1;
};

}  // namespace eng
