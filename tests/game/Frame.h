// The frame as the window draws it (pictures let go once uploaded), read back as pixels at the design size, and
// one node's subtree drawn alone, so that layering is checked on what ends up on the screen rather than on z-order
// fields: what lies where a node's own opaque pixels are is that node, or something covers it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Engine.h"
#include "Renderer.h"

namespace tavolette::test {

struct Frame {
    std::vector<uint8_t> rgba;  // kDesignWidth x kDesignHeight, rows top-down
    const uint8_t* at(int i) const { return rgba.data() + size_t(i) * 4; }
    static constexpr int kPixels = eng::kDesignWidth * eng::kDesignHeight;
};

// Draws the running frame (with `alone`, only that node and its children, on transparent black).
inline Frame drawFrame(eng::Node* alone = nullptr) {
    Frame f;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, eng::kDesignWidth, eng::kDesignHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
    if (!sdl) return f;
    {
        eng::Renderer r(sdl, eng::kDesignWidth, eng::kDesignHeight);
        r.setReleasesPixels(true);
        if (alone) {
            r.clear({0, 0, 0, 0});
            const eng::Node* parent = alone->getParent();
            alone->visit(r, parent ? parent->nodeToWorldTransform() : eng::Affine{});
        } else {
            eng::Engine::get().drawFrame(r, {0, 0, 0, 255});
        }
        SDL_RenderFlush(sdl);
    }
    f.rgba.resize(size_t(Frame::kPixels) * 4);
    for (int y = 0; y < eng::kDesignHeight; ++y)
        std::copy_n(static_cast<const uint8_t*>(s->pixels) + y * s->pitch, eng::kDesignWidth * 4,
                    f.rgba.data() + size_t(y) * eng::kDesignWidth * 4);
    eng::Engine::get().textures().dropGpuCopies();
    eng::Renderer::forgetRenderer(sdl);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(s);
    return f;
}

struct Showing {
    int opaque = 0;  // the node's own wholly opaque pixels on the screen
    int shown = 0;   // those where the frame shows the node's own colour
    double fraction() const { return opaque ? double(shown) / opaque : 0; }
};

// How much of a node shows in the frame: of its own opaque pixels, those the frame shows in its colour.
inline Showing showing(eng::Node* n, const Frame& frame) {
    const Frame own = drawFrame(n);
    Showing s;
    if (own.rgba.empty() || frame.rgba.empty()) return s;
    for (int i = 0; i < Frame::kPixels; ++i) {
        const uint8_t* o = own.at(i);
        if (o[3] != 255) continue;
        ++s.opaque;
        const uint8_t* p = frame.at(i);
        if (std::abs(o[0] - p[0]) <= 6 && std::abs(o[1] - p[1]) <= 6 && std::abs(o[2] - p[2]) <= 6) ++s.shown;
    }
    return s;
}

}  // namespace tavolette::test
