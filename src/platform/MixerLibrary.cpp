// The sound library, loaded when it is first used rather than with the game. SDL_mixer brings two dozen
// libraries of its own (its decoders and theirs), whose loading and linking took a good part of the time
// before the window's first frame; the window opens the sound device only after that frame, and headless runs
// never open it, so neither waits for them. Each function the engine uses is defined here with SDL_mixer's
// own declaration and forwards to the library; should the library be missing, each does what SDL_mixer does
// without a device (nothing opens, nothing loads, nothing plays) and the game stays silent.
#ifndef __EMSCRIPTEN__  // the browser build links SDL_mixer statically

#include <SDL_mixer.h>

#include "LazyLibrary.h"

namespace {
struct Mixer;
constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";
}  // namespace

#define TAVOLETTE_FORWARD(result, name, params, args, otherwise) \
    TAVOLETTE_LAZY_FORWARD(Mixer, kLibrary, result, name, params, args, otherwise)

TAVOLETTE_FORWARD(int, Mix_Init, (int flags), (flags), 0)
TAVOLETTE_FORWARD(void, Mix_Quit, (void), (), void())
TAVOLETTE_FORWARD(int, Mix_OpenAudio, (int frequency, Uint16 format, int channels, int chunksize),
                  (frequency, format, channels, chunksize), -1)
TAVOLETTE_FORWARD(void, Mix_CloseAudio, (void), (), void())
TAVOLETTE_FORWARD(int, Mix_AllocateChannels, (int numchans), (numchans), 0)
TAVOLETTE_FORWARD(int, Mix_QuerySpec, (int* frequency, Uint16* format, int* channels), (frequency, format, channels),
                  0)
TAVOLETTE_FORWARD(void, Mix_SetPostMix, (void(SDLCALL* mix_func)(void* udata, Uint8* stream, int len), void* arg),
                  (mix_func, arg), void())
TAVOLETTE_FORWARD(Mix_Chunk*, Mix_LoadWAV, (const char* file), (file), nullptr)
TAVOLETTE_FORWARD(Mix_Music*, Mix_LoadMUS, (const char* file), (file), nullptr)
TAVOLETTE_FORWARD(void, Mix_FreeChunk, (Mix_Chunk * chunk), (chunk), void())
TAVOLETTE_FORWARD(void, Mix_FreeMusic, (Mix_Music * music), (music), void())
TAVOLETTE_FORWARD(int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops), (channel, chunk, loops), -1)
TAVOLETTE_FORWARD(int, Mix_PlayMusic, (Mix_Music * music, int loops), (music, loops), -1)
TAVOLETTE_FORWARD(int, Mix_Volume, (int channel, int volume), (channel, volume), 0)
TAVOLETTE_FORWARD(int, Mix_VolumeMusic, (int volume), (volume), 0)
TAVOLETTE_FORWARD(int, Mix_SetPanning, (int channel, Uint8 left, Uint8 right), (channel, left, right), 0)
TAVOLETTE_FORWARD(int, Mix_HaltChannel, (int channel), (channel), 0)
TAVOLETTE_FORWARD(int, Mix_HaltMusic, (void), (), 0)
TAVOLETTE_FORWARD(void, Mix_Pause, (int channel), (channel), void())
TAVOLETTE_FORWARD(void, Mix_Resume, (int channel), (channel), void())
TAVOLETTE_FORWARD(void, Mix_PauseMusic, (void), (), void())
TAVOLETTE_FORWARD(void, Mix_ResumeMusic, (void), (), void())
TAVOLETTE_FORWARD(int, Mix_Playing, (int channel), (channel), 0)
TAVOLETTE_FORWARD(int, Mix_Paused, (int channel), (channel), 0)
TAVOLETTE_FORWARD(int, Mix_PlayingMusic, (void), (), 0)
TAVOLETTE_FORWARD(int, Mix_PausedMusic, (void), (), 0)
TAVOLETTE_FORWARD(Mix_Chunk*, Mix_GetChunk, (int channel), (channel), nullptr)

#undef TAVOLETTE_FORWARD

#endif
