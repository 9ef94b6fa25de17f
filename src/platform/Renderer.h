// Drawing on SDL's 2D renderer. Everything is drawn as textured triangles (SDL_RenderGeometry) so that any
// affine transform, including rotation and non-uniform nested scale, draws exactly.
#pragma once

#include <cstdint>
#include <vector>

#include "Geometry.h"
#include "Node.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace eng {

struct Texture;

struct Vertex {
    Vec2 pos;  // design space
    Vec2 uv;   // 0..1, v = 0 at the image's top
    Color4B color;
};

// Drawings kept to be drawn later, each as it was asked for: a render target keeps what is drawn into it so
// (holding the pictures meanwhile) and draws it on whichever renderer shows it. Quads and triangles are in the
// design space of the renderer that recorded them; `bounds` is the box a drawing can touch there (empty for
// clips).
struct DrawList {
    struct Op {
        enum Kind : uint8_t { Quad, Triangles, PushClip, PopClip } kind = Quad;
        Texture* tex = nullptr;
        Affine world;
        Rect local;  // the quad; for PushClip, the clip
        Vec2 uv0, uv1;
        Color4B color;
        BlendFunc blend = BlendFunc::Normal;
        bool flipX = false;
        std::vector<Vertex> verts;
        Rect bounds;
    };
    std::vector<Op> ops;
};

class Renderer {
public:
    Renderer() = default;
    explicit Renderer(SDL_Renderer* sdl, int pixelWidth, int pixelHeight);
    SDL_Renderer* sdl() const { return sdl_; }
    // Maps design space onto the current output (exact fit: both axes stretched).
    void setOutputSize(int pixelWidth, int pixelHeight);
    int outputWidth() const { return outW_; }
    int outputHeight() const { return outH_; }
    Vec2 designToPixel(Vec2 p) const;
    Vec2 pixelToDesign(Vec2 p) const;
    // The design area mapped onto the screen (the engine's design resolution; kDesignSize by default).
    void setDesignSize(float width, float height);
    // Clears the whole current output (clips ignored).
    void clear(Color4B color);
    // Tells the renderer that an SDL renderer is about to be destroyed: GPU copies made for it are forgotten
    // and never used or freed again. The host calls this before SDL_DestroyRenderer.
    static void forgetRenderer(SDL_Renderer* sdl);
    // Whether a picture's decoded pixels are freed once its copy for this renderer is made (the window's
    // renderer: the pixels are then held twice otherwise). Off by default.
    void setReleasesPixels(bool on) { releasesPixels_ = on; }
    // Whether a turned picture is filtered even where straight copies take the nearest pixel (SDL's software
    // renderer): the screen's renderers do, so that a swinging sign shows no seams; a render target's canvas
    // keeps the nearest pixel, its bites reaching exactly where their pictures land. Off by default.
    void setFiltersTurned(bool on) { filtersTurned_ = on; }
    // Lets go of a picture's GPU copy and, for a picture from a file, its decoded pixels: both come back (decoded
    // from the file again) should it be drawn again. Pictures drawn offscreen on the CPU keep their pixels.
    static void dropCopy(Texture* tex);
    // Makes the image's GPU copy now rather than at its first draw (idle-time preparation).
    void prepare(Texture* tex) { if (sdl_) gpuCopy(tex); }
    // Tells the renderer that the pixel rows [top, top + rows) of a picture that changes in place were
    // redrawn: they are uploaded into its copy for this renderer, or, when that copy cannot take them (it was
    // made for another renderer, or in another layout), the copy is made afresh at the next draw.
    void refresh(Texture* tex, int top, int rows);

    // Draws the texture's sub-rectangle (uv0..uv1) on the transformed local rectangle `local`.
    void drawQuad(Texture* tex, const Affine& world, const Rect& local, Vec2 uv0, Vec2 uv1, Color4B color,
                  BlendFunc blend, bool flipX = false);
    // Draws a batch of triangles (3 vertices each) with one texture (particles).
    void drawTriangles(Texture* tex, const std::vector<Vertex>& verts, BlendFunc blend);
    // A rectangle of one colour, blended by its alpha (a fade's veil); on a GPU, a tinted white picture.
    void fillRect(const Rect& designRect, Color4B color);

    // Leaves out every draw until the node `cover` draws itself (a picture hiding everything before it); null
    // draws everything. Sprites call reached(this) before drawing.
    void coverFrom(const Node* cover);
    void reached(const Node* n);

    // Clipping to a design-space rectangle (axis-aligned); nested clips intersect.
    void pushClip(const Rect& designRect);
    void popClip();

    // Redirects drawing to an offscreen target of the given pixel size whose design space is its pixel space
    // (used by render targets). Pass null to return to the screen.
    void setTarget(SDL_Texture* target, int pixelWidth, int pixelHeight);
    // Draws into a target texture (design space its pixel space, no clips) until endOffscreen(), which returns to
    // whatever was drawn into before, the screen or another target, as it was. False (nothing changed) when
    // SDL cannot draw into it.
    bool beginOffscreen(SDL_Texture* target, int pixelWidth, int pixelHeight);
    void endOffscreen();

    // While a list is given, draws and clips are appended to it instead of drawn (null: drawn again).
    void recordInto(DrawList* list) { recording_ = list; }
    DrawList* recording() const { return recording_; }

    // Tells SDL renderers apart over time: a destroyed renderer's generation is never alive again, even when
    // a new renderer has its address.
    uint64_t generation() const;
    static bool isLive(SDL_Renderer* sdl, uint64_t generation);
    // Destroys a texture that was drawn into (SDL_TEXTUREACCESS_TARGET). SDL's GL renderers draw into targets
    // through one framebuffer per target size, kept for the renderer's life, and that framebuffer keeps the last
    // texture drawn through it: the destroyed target's pixels would stay in memory until another target of its
    // size is drawn into. The texture is taken off its framebuffer first.
    static void destroyTarget(SDL_Renderer* sdl, SDL_Texture* target);

private:
    SDL_Renderer* sdl_ = nullptr;
    int outW_ = kDesignWidth, outH_ = kDesignHeight;
    float designW_ = kDesignWidth, designH_ = kDesignHeight;
    std::vector<Rect> clips_;
    int screenW_ = kDesignWidth, screenH_ = kDesignHeight;
    bool toTarget_ = false;
    void applyClip();
    bool copyOrthogonal(SDL_Texture* t, const Affine& world, const Rect& local, Vec2 uv0, Vec2 uv1, Color4B color);
    // While drawing into a target: the screen's design size and clips, given back by setTarget(null).
    float screenDesignW_ = kDesignWidth, screenDesignH_ = kDesignHeight;
    std::vector<Rect> screenClips_;
    bool clipEmpty_ = false;  // the clips leave nothing to draw on
    bool releasesPixels_ = false;
    bool filtersTurned_ = false;
    DrawList* recording_ = nullptr;
    struct Saved {
        SDL_Texture* target;
        int outW, outH;
        float designW, designH;
        std::vector<Rect> clips;
        bool toTarget, suppressed;
    };
    std::vector<Saved> offscreen_;  // what beginOffscreen left, innermost last
    const Node* cover_ = nullptr;
    bool suppressed_ = false;
    SDL_Texture* gpuCopy(Texture* tex);
    // A copy in the pixels' own layout, which takes changed rows as they are; null when SDL cannot make one.
    SDL_Texture* inOwnLayout(SDL_Surface* pixels);
    // A copy of only the picture's visible box (Texture::copyX...), where that leaves out a tenth of it or more;
    // null otherwise.
    SDL_Texture* visibleBoxOnly(Texture* tex, SDL_Surface* pixels);
    // Makes the picture's copy again, whole, as it is from then on (for draws its box cannot serve).
    SDL_Texture* wholeCopy(Texture* tex);
    bool setBlend(SDL_Texture* t, BlendFunc blend);
    static bool isOpaque(Texture* tex);
    // Learns, while its pixels are there, whether a picture is opaque and where its visible content is.
    static void learnPixels(Texture* tex);
};

}  // namespace eng
