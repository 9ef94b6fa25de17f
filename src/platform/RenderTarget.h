// An offscreen picture of a pixel size that nodes can be drawn into, shown as a node.
//
// What is drawn into it is kept as a list of drawings (since the last clear) and made into pixels only when
// something needs them: the screen showing the target, or pixelAt. A run that never shows it (headless, no
// screenshot) does no pixel work and decodes none of its pictures.
//
// The pixels are made where the renderer showing the target can: on a renderer with target textures and
// custom blend modes (the GPU ones) the drawings go straight into a target texture, BlendFunc::Erase as the
// blend "source zero, destination one minus source alpha"; elsewhere (SDL's software renderer, and pixelAt)
// they are drawn on the CPU into a surface, erasing by hand, and the rows that changed are uploaded. Either way
// an erase multiplies the target's pixels, all four channels, by (1 - source alpha).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Node.h"
#include "Renderer.h"

struct SDL_Rect;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace eng {

class RenderTarget : public Node {
public:
    static std::shared_ptr<RenderTarget> create(int pixelWidth, int pixelHeight);
    RenderTarget(int w, int h);
    ~RenderTarget() override;
    // Begins drawing, clearing to the colour first.
    void beginWithClear(Color4B c);
    // Begins drawing over what is there.
    void begin();
    // Draws a node (and its children) as it appears now, with its transform taken relative to the target's
    // bottom-left pixel, with the node's blend function. The target is taken where it stands when drawing
    // (one design unit of the target's own space is one pixel), so place it before drawing into it. A node
    // whose blend function is BlendFunc::Erase erases with the alpha of its whole subtree.
    void drawNode(Node* n);
    void end();  // the drawing is done at once and shows from this frame on
    // Readies the GPU for drawing a node into the target later (a bite's erase), so that the first such drawing
    // costs the frame no more than the next ones: the node's drawing as it appears now is made once on the GPU
    // into a scratch texture of the target's kind, which the GPU's driver then knows how to draw (on a software
    // GL, building the code that draws with the node's pictures and blend function takes a few milliseconds).
    // It is made between frames (warmUpOne), in a later frame than the target's own drawings; the target's
    // pixels never change.
    void warmUp(Node* n);
    // Makes the oldest warm-up whose pictures are at hand on the engine's renderer (the window calls it between
    // frames, one a frame).
    static void warmUpOne();
    bool warmUpPending() const { return !warm_.ops.empty(); }  // for tests
    Color4B pixelAt(int x, int y) const;  // y = 0 at the bottom row; for tests
    int pixelWidth() const { return w_; }
    int pixelHeight() const { return h_; }
    // Whether the last draw showed the target from a texture drawn into on the GPU (for tests).
    bool drawnOnGpu() const { return gpu_.tex != nullptr && lastDrawGpu_; }

    // Lets go of the target's GPU texture (its scene is no longer drawn); the drawings since the last clear make
    // it again should it be drawn again.
    void releaseGpuCopy() { dropGpu(); }
    // Makes the drawings not made yet on the GPU of the engine's renderer, if its pictures' pixels are at hand
    // (between frames, as the window's decoder hands them over); else they wait for the target's next draw.
    void prepare();

    void drawSelf(Renderer& r, const Affine& world) override;
    const char* typeName() const override { return "RenderTarget"; }

private:
    static constexpr size_t kCleared = size_t(-1);  // a copy's progress: the clear is still to be made
    int w_, h_;
    bool drawing_ = false;

    // ---- what is drawn, since the last clear
    Color4B clearColor_{0, 0, 0, 0};
    DrawList list_;
    std::vector<std::shared_ptr<Texture>> held_;  // the pictures the drawings use, kept until the next clear
    DrawList warm_;  // drawings to ready the GPU for (warmUp), not made yet
    std::vector<std::shared_ptr<Texture>> warmHeld_;
    void holdTextures(Node* n, std::vector<std::shared_ptr<Texture>>& into);
    void record(Node* n, DrawList& into, const std::vector<std::shared_ptr<Texture>>& holding);
    static bool holds(const std::vector<std::shared_ptr<Texture>>& held, const Texture* t);
    // No picture of the list's drawings from `from` on still to be decoded.
    static bool picturesReady(const DrawList& list, size_t from);
    // A drawing's box in the target's pixels (rows down), within the target, a pixel of margin each side.
    SDL_Rect pixelsOf(const Rect& bounds) const;

    // ---- the pixels on the CPU
    struct Canvas;  // a software renderer drawing straight into a surface, with our Renderer on top of it
    struct Cpu {
        SDL_Surface* pixels = nullptr;
        std::unique_ptr<Canvas> canvas, mask;
        size_t done = kCleared;  // drawings made into the pixels
        std::shared_ptr<Texture> shown;  // wraps the pixels for drawing on the screen
        int dirtyTop = 0, dirtyBottom = 0;  // rows changed since the last upload; empty when equal
        bool contentKnown = false;
    };
    mutable Cpu cpu_;
    bool cpuReady() const;                 // makes the surface and its canvas; false when they cannot be had
    void bringCpuUpToDate() const;         // makes the drawings not made yet
    void cpuDraw(size_t from, size_t to) const;   // drawings other than erases, onto the pixels
    void cpuErase(size_t from, size_t to) const;  // erases, by hand through the mask
    void changed(int top, int bottom) const;
    void drawFromCpu(Renderer& r, const Affine& world);

    // ---- the pixels on the GPU
    struct Gpu {
        SDL_Renderer* sdl = nullptr;
        uint64_t generation = 0;
        SDL_Texture* tex = nullptr;
        size_t done = kCleared;
        uint64_t resets = 0;             // the count of lost targets this texture was made after
        std::shared_ptr<Texture> shown;  // wraps tex for drawing on the screen
        uint64_t madeInFrame = 0;        // the frame (or the time after it) in which drawings were last made
        // The box (rows running down from the top) that drawings other than erases can have made visible
        // since the clear: what the screen needs to draw of the target when the clear was transparent.
        int reachX0 = 0, reachY0 = 0, reachX1 = 0, reachY1 = 0;
    };
    Gpu gpu_;
    bool lastDrawGpu_ = false;
    // Makes (or keeps) the target texture for this renderer; false where it cannot erase on the GPU.
    bool gpuReady(Renderer& r);
    void dropGpu();
    bool makeOnGpu(Renderer& r);  // the drawings not made yet, into the texture; false when it cannot be drawn into
    bool drawFromGpu(Renderer& r, const Affine& world);
    void makeWarmUp(Renderer& r);  // the warm-up drawings, into the scratch texture
};

}  // namespace eng
