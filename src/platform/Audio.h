// Background music and sound effects through SDL2_mixer. Audio that cannot open (no device) leaves the game
// silent: every call still works, returns ids and traces as usual.
//
// Three rules keep the mix clear, whoever plays what:
// - Voices (the effects the game names as spoken lines, setVoices) speak one at a time: starting one ends the
//   one still speaking, traced as its "sfx.stop".
// - A one-shot effect started again in the frame that already started it is the same sound: the call hands
//   back the first start's id and neither plays nor traces anything more.
// - The mix is summed in floating point and a look-ahead limiter on its output keeps every sample under full
//   scale, so however many sounds meet, none clips.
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

    // The spoken lines among the effects, with their lengths in seconds (0: not known, then the decoded length
    // counts where there is a device, else kDefaultVoiceSeconds). Replaces the earlier list.
    void setVoices(std::map<std::string, double> lengths);
    // Reads the list from a pack file of "file<TAB>seconds" lines ("#" starts a comment); a missing file is
    // traced as "asset.missing" and leaves no voices. False when it could not be read.
    bool loadVoiceList(const std::string& file);
    bool isVoice(const std::string& file) const;
    // Whether a voice started and not stopped has not yet reached its length, in game time (so the answer is
    // the same with and without a device, and stands still while the app is in the background).
    bool voiceSpeaking() const;
    static constexpr double kDefaultVoiceSeconds = 1.5;

    // Quiet: effects asked for start nothing, are not traced and get an id of their own (the engine turns it
    // on while a scene that is being replaced runs its code). Stops still work.
    void setQuiet(bool quiet) { quiet_ = quiet; }
    bool isQuiet() const { return quiet_; }
    // Forgets the speaking voice, this frame's starts and quiet (the engine starting over).
    void forgetPlayState();
    // Decodes an effect ahead of its first play (the browser's host does this in idle time); quiet about
    // failures, which the first real play reports. False when there is nothing (more) to do for this file.
    bool preloadEffect(const std::string& file);
    // Asks for an effect to be decoded ahead of its first play, in the frames' spare time (the window's host
    // calls decodeAheadStep), so that the frame that first plays it does not decode it. What was asked for
    // since the last releaseUnusedEffects is kept through it: a scene asks as it is made, before the scene it
    // replaces is let go. Nothing is decoded while the device is closed (headless, nothing ever is).
    void decodeAhead(const std::string& file);
    // Decodes one of the effects asked for ahead; false when there was none left to decode.
    bool decodeAheadStep();
    // Frees the decoded effects no channel is playing (the window's host calls this after a scene change, so
    // only the current scene's sounds stay decoded); they are decoded again when played again. Files known to
    // be missing stay remembered. With keepAsked, what was asked for ahead stays asked for through the next one
    // too: a scene change with a fade lets go as the fade begins and again when the scene before is gone, and
    // the incoming scene's sounds are kept through both.
    void releaseUnusedEffects(bool keepAsked = false);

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
    bool quiet_ = false;
    bool suspended_ = false, musicPaused_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
    unsigned nextId_ = 1;
};

}  // namespace eng
