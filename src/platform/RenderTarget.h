// An offscreen picture of a pixel size that nodes can be drawn into, shown as a node.
// It keeps its pixels on the CPU so that every blend works on every renderer, including SDL's software
// renderer, which has no custom blend modes: BlendFunc::Erase (source zero, destination one minus source
// alpha) multiplies the target's pixels by (1 - source alpha).
#pragma once

#include <cstdint>

#include "Node.h"

struct SDL_Surface;
struct SDL_Texture;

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
    // bottom-left pixel, with the node's blend function.
    void drawNode(Node* n);
    void end();  // the drawing is done at once and shows from this frame on
    Color4B pixelAt(int x, int y) const;  // y = 0 at the bottom row; for tests
    int pixelWidth() const { return w_; }
    int pixelHeight() const { return h_; }

    void drawSelf(Renderer& r, const Affine& world) override;
    const char* typeName() const override { return "RenderTarget"; }

private:
    int w_, h_;
    SDL_Surface* pixels_ = nullptr;
    SDL_Texture* uploaded_ = nullptr;
    bool dirty_ = true, drawing_ = false;
};

}  // namespace eng
