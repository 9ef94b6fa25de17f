// A shared library loaded when it is first used rather than with the game (the sound and picture libraries,
// MixerLibrary.cpp and ImageLibrary.cpp), and the forwarding functions that stand in for its own. Internal to
// the engine; not in the browser build, which links both statically.
#pragma once

#ifndef __EMSCRIPTEN__

#include <SDL.h>
#include <dlfcn.h>

#include <string>

namespace eng::lazy {

// The library's handle, loaded on the first call (on whichever thread), once; null when it cannot be, with
// SDL's error saying why. `Tag` keeps one handle a library.
template <typename Tag>
void* library(const char* file) {
    static std::string why;
    static void* const handle = [file] {
        void* h = dlopen(file, RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            const char* text = dlerror();
            why = std::string("cannot load ") + file + ": " + (text ? text : "not found");
        }
        return h;
    }();
    if (!handle) SDL_SetError("%s", why.c_str());
    return handle;
}

template <typename F, typename Tag>
F find(const char* file, const char* name) {
    void* h = library<Tag>(file);
    return h ? reinterpret_cast<F>(dlsym(h, name)) : nullptr;
}

}  // namespace eng::lazy

// Defines `name` with the library's own declaration, forwarding to the library's function (looked up once);
// `otherwise` is what it gives without the library.
#define TAVOLETTE_LAZY_FORWARD(tag, file, result, name, params, args, otherwise)         \
    result SDLCALL name params {                                                       \
        static const auto f = eng::lazy::find<decltype(&name), tag>(file, #name);      \
        if (!f) return otherwise;                                                      \
        return f args;                                                                 \
    }

#endif
