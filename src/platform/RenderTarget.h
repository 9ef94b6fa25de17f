// An offscreen picture of a pixel size that nodes can be drawn into, shown as a node.
// It keeps its pixels on the CPU so that every blend works on every renderer, including SDL's software
// renderer, which has no custom blend modes: BlendFunc::Erase (source zero, destination one minus source
// alpha) multiplies the target's pixels by (1 - source alpha).
#pragma once

#include <cstdint>

#include "Node.h"

#include <memory>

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
    // Draws a node (and its children) as it would appear, with its transform taken relative to the target's
    // bottom-left pixel, with the node's blend function. The target is taken where it stands when drawing
    // (one design unit of the target's own space is one pixel), so place it before drawing into it. A node
    // whose blend function is BlendFunc::Erase erases with the alpha of its whole subtree.
    void drawNode(Node* n);
    void end();  // the drawing is done at once and shows from this frame on
    Color4B pixelAt(int x, int y) const;  // y = 0 at the bottom row; for tests
    int pixelWidth() const { return w_; }
    int pixelHeight() const { return h_; }

    void drawSelf(Renderer& r, const Affine& world) override;
    const char* typeName() const override { return "RenderTarget"; }

private:
    // A software renderer drawing straight into a surface, with our Renderer on top of it.
    struct Canvas;
    // The canvas's top-left pixel stands for the target's pixel (atX, atY), rows counted down from the top.
    void drawInto(Canvas& canvas, Node* n, int atX = 0, int atY = 0);
    // From world space to the target's pixels (rows running down from its top), less (atX, atY).
    Affine worldToPixels(int atX, int atY) const;
    // The pixels (rows top-down) that drawing the subtree can touch, within the target: the whole target
    // unless it is made of sprites only; empty when it draws nothing.
    SDL_Rect reachOf(Node* n) const;
    // Notes pixel rows [top, bottom) (top-down) as changed since the screen's copy was last brought up to date.
    void changed(int top, int bottom);
    void changedAll() { changed(0, h_); }
    // Narrows what the screen draws of the target to the box of its pixels that are not transparent (learned
    // at the next draw after a clear or a drawing).
    void learnContent();
    bool contentKnown_ = false;
    int w_, h_;
    SDL_Surface* pixels_ = nullptr;
    std::unique_ptr<Canvas> canvas_, mask_;
    std::shared_ptr<Texture> shown_;  // wraps pixels_ for drawing on the screen
    int dirtyTop_ = 0, dirtyBottom_ = 0;  // rows changed since the last upload; empty when equal
    bool drawing_ = false;
};

}  // namespace eng
