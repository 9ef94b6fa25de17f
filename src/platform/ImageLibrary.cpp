// The picture library, loaded when the first picture is decoded rather than with the game. SDL_image brings
// the decoders of every format it reads (TIFF, JPEG, WebP and theirs), a dozen libraries whose loading held up
// the start before the window even began to open; the game reads only PNG files, and the first ones are decoded
// on the decoder's thread while the window opens, which now loads the library too. Each function the engine
// uses is defined here with SDL_image's own declaration and forwards to the library; should the library be
// missing, each does what SDL_image does with a file it cannot read (no picture, an error said), so every
// picture is missing and drawn as an empty box of its size.
#ifndef __EMSCRIPTEN__  // the browser build links SDL_image statically

#include <SDL_image.h>

#include "LazyLibrary.h"

namespace {
struct Image;
constexpr const char* kLibrary = "libSDL2_image-2.0.so.0";
}  // namespace

#define TAVOLETTE_FORWARD(result, name, params, args, otherwise) \
    TAVOLETTE_LAZY_FORWARD(Image, kLibrary, result, name, params, args, otherwise)

TAVOLETTE_FORWARD(int, IMG_Init, (int flags), (flags), 0)
TAVOLETTE_FORWARD(void, IMG_Quit, (void), (), void())
TAVOLETTE_FORWARD(SDL_Surface*, IMG_Load, (const char* file), (file), nullptr)
TAVOLETTE_FORWARD(SDL_Surface*, IMG_LoadPNG_RW, (SDL_RWops * src), (src), nullptr)
TAVOLETTE_FORWARD(int, IMG_SavePNG, (SDL_Surface * surface, const char* file), (surface, file), -1)

#undef TAVOLETTE_FORWARD

// These two close the stream they are handed when asked to, with the library or without it.
SDL_Surface* SDLCALL IMG_Load_RW(SDL_RWops* src, int freesrc) {
    static const auto f = eng::lazy::find<decltype(&IMG_Load_RW), Image>(kLibrary, "IMG_Load_RW");
    if (f) return f(src, freesrc);
    if (src && freesrc) SDL_RWclose(src);
    return nullptr;
}

int SDLCALL IMG_SavePNG_RW(SDL_Surface* surface, SDL_RWops* dst, int freedst) {
    static const auto f = eng::lazy::find<decltype(&IMG_SavePNG_RW), Image>(kLibrary, "IMG_SavePNG_RW");
    if (f) return f(surface, dst, freedst);
    if (dst && freedst) SDL_RWclose(dst);
    return -1;
}

#endif
