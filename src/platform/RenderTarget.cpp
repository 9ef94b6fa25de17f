// The render target: an RGBA picture kept on the CPU, drawn into with SDL's software renderer through our
// Renderer. The rows a drawing changed are uploaded into the screen's copy at its next draw, and the screen
// draws only the box of the picture's pixels that are not transparent.
//
// Erasing (source zero, destination one minus source alpha) cannot be asked of the software renderer, so it
// is done by hand: the erasing node is drawn normally into a cleared scratch mask, and every pixel of the
// picture is then multiplied, in all four channels, by one minus the mask's alpha there.
#include "RenderTarget.h"

#include <algorithm>
#include <functional>

#include <SDL.h>

#include "Engine.h"
#include "ParticleEffect.h"
#include "ProgressIndicator.h"
#include "Renderer.h"
#include "Texture.h"

namespace eng {

struct RenderTarget::Canvas {
    SDL_Surface* surface = nullptr;  // not owned
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<Renderer> renderer;
    Canvas(SDL_Surface* s, int w, int h) : surface(s) {
        sdl = SDL_CreateSoftwareRenderer(s);
        if (sdl) {
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
            renderer = std::make_unique<Renderer>(sdl, w, h);
            renderer->setDesignSize(static_cast<float>(w), static_cast<float>(h));
        }
    }
    ~Canvas() {
        renderer.reset();
        if (sdl) {
            Renderer::forgetRenderer(sdl);
            SDL_DestroyRenderer(sdl);
        }
    }
    bool ok() const { return sdl && renderer; }
    void flush() { SDL_RenderFlush(sdl); }
};

namespace {

// Every image a subtree draws with, so that copies made for the software renderer can be let go.
void collectTextures(Node* n, std::vector<Texture*>& out) {
    auto add = [&](Texture* t) {
        if (t && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
    };
    if (auto* s = dynamic_cast<Sprite*>(n)) add(s->getTexture().get());
    if (auto* p = dynamic_cast<ProgressIndicator*>(n)) add(p->getSprite()->getTexture().get());
    if (auto* e = dynamic_cast<ParticleEffect*>(n)) add(e->texture());
    for (const NodePtr& c : n->getChildren()) collectTextures(c.get(), out);
}

// A texture's renderer copy is made lazily for whichever renderer draws it (the screen's copy is replaced
// when the image is drawn offscreen). Dropping the copies after drawing offscreen keeps a copy made for the
// offscreen renderer from outliving it; the screen makes its own again on its next draw.
void dropCopies(const std::vector<Texture*>& textures) {
    for (Texture* t : textures)
        if (t->texture) {
            SDL_DestroyTexture(t->texture);
            t->texture = nullptr;
        }
}

void forEachNode(Node* n, const std::function<void(Node*)>& fn) {
    fn(n);
    for (const NodePtr& c : n->getChildren()) forEachNode(c.get(), fn);
}

SDL_Surface* makeSurface(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (s) SDL_FillRect(s, nullptr, 0);
    return s;
}

}  // namespace

std::shared_ptr<RenderTarget> RenderTarget::create(int pixelWidth, int pixelHeight) {
    return std::make_shared<RenderTarget>(pixelWidth, pixelHeight);
}

RenderTarget::RenderTarget(int w, int h) : w_(std::max(1, w)), h_(std::max(1, h)) {
    anchor_ = {0.5f, 0.5f};
    contentSize_ = {static_cast<float>(w_), static_cast<float>(h_)};
    pixels_ = makeSurface(w_, h_);
    if (pixels_) {
        shown_ = std::make_shared<Texture>();
        shown_->file = "RenderTarget";
        shown_->width = w_;
        shown_->height = h_;
        shown_->surface = pixels_;
        shown_->changesInPlace = true;
        learnContent();
    }
}

RenderTarget::~RenderTarget() {
    canvas_.reset();
    if (mask_) {
        SDL_Surface* m = mask_->surface;
        mask_.reset();
        SDL_FreeSurface(m);
    }
    if (shown_) shown_->surface = nullptr;  // freed below; the texture copy goes with shown_
    shown_.reset();
    if (pixels_) SDL_FreeSurface(pixels_);
}

void RenderTarget::beginWithClear(Color4B c) {
    begin();
    if (!pixels_) return;
    SDL_FillRect(pixels_, nullptr, SDL_MapRGBA(pixels_->format, c.r, c.g, c.b, c.a));
    changedAll();
    learnContent();
}

void RenderTarget::begin() { drawing_ = true; }

void RenderTarget::end() { drawing_ = false; }

void RenderTarget::changed(int top, int bottom) {
    top = std::max(0, top);
    bottom = std::min(h_, bottom);
    if (top >= bottom) return;
    if (dirtyTop_ >= dirtyBottom_) {
        dirtyTop_ = top;
        dirtyBottom_ = bottom;
    } else {
        dirtyTop_ = std::min(dirtyTop_, top);
        dirtyBottom_ = std::max(dirtyBottom_, bottom);
    }
}

void RenderTarget::learnContent() {
    if (!pixels_ || !shown_ || SDL_LockSurface(pixels_) != 0) return;
    bool all = true;
    int x0 = w_, x1 = -1, y0 = h_, y1 = -1;
    for (int y = 0; y < h_; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(pixels_->pixels) + y * pixels_->pitch;
        int first = -1, last = -1;
        for (int x = 0; x < w_; ++x) {
            const uint8_t a = row[4 * x + 3];
            all = all && a == 255;
            if (a != 0) {
                if (first < 0) first = x;
                last = x;
            }
        }
        if (first < 0) continue;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, y);
        y1 = y;
    }
    SDL_UnlockSurface(pixels_);
    shown_->opaque = all ? 1 : 0;
    if (x1 < 0) {
        shown_->contentX = shown_->contentY = shown_->contentW = shown_->contentH = 0;
        return;
    }
    constexpr int kMargin = 2;  // transparent pixels kept around the content, so filtering at its edges holds
    shown_->contentX = std::max(0, x0 - kMargin);
    shown_->contentY = std::max(0, y0 - kMargin);
    shown_->contentW = std::min(w_, x1 + 1 + kMargin) - shown_->contentX;
    shown_->contentH = std::min(h_, y1 + 1 + kMargin) - shown_->contentY;
}

// From the target's own space (pixels, y up, origin at the bottom-left pixel) to the "design" space of a
// canvas's Renderer, which maps design space onto the canvas's pixels its own way.
Affine RenderTarget::targetTransform(const Canvas& canvas) const {
    const Renderer& r = *canvas.renderer;
    const Vec2 o = r.designToPixel({0, 0}), ex = r.designToPixel({1, 0}), ey = r.designToPixel({0, 1});
    const Affine designToPixel{ex.x - o.x, ex.y - o.y, ey.x - o.x, ey.y - o.y, o.x, o.y};
    const Affine flip{1, 0, 0, -1, 0, static_cast<float>(h_)};  // y up -> pixel rows down
    return designToPixel.inverse() * flip;
}

void RenderTarget::drawInto(Canvas& canvas, Node* n) {
    const Node* parent = n->getParent();
    const Affine parentWorld = parent ? parent->nodeToWorldTransform() : Affine{};
    const Affine worldToTarget = nodeToWorldTransform().inverse();
    std::vector<Texture*> textures;
    collectTextures(n, textures);
    for (Texture* t : textures) t->keepPixels = true;  // its copies come and go: keep the pixels at hand
    n->visit(*canvas.renderer, targetTransform(canvas) * worldToTarget * parentWorld);
    canvas.flush();
    dropCopies(textures);
}

void RenderTarget::drawNode(Node* n) {
    if (!n || !pixels_ || n == this) return;
    if (!canvas_) canvas_ = std::make_unique<Canvas>(pixels_, w_, h_);
    if (!canvas_->ok()) return;

    if (n->getBlendFunc() != BlendFunc::Erase) {
        drawInto(*canvas_, n);
        changedAll();
        learnContent();
        return;
    }

    // Erasing: the subtree's alpha into the mask, drawn as ordinary "over" blending onto transparent black.
    if (!mask_) {
        SDL_Surface* m = makeSurface(w_, h_);
        if (!m) return;
        mask_ = std::make_unique<Canvas>(m, w_, h_);
        if (!mask_->ok()) {
            mask_.reset();
            SDL_FreeSurface(m);
            return;
        }
    }
    SDL_FillRect(mask_->surface, nullptr, 0);
    std::vector<std::pair<Node*, BlendFunc>> erasing;
    forEachNode(n, [&](Node* x) {
        if (x->getBlendFunc() == BlendFunc::Erase) {
            erasing.emplace_back(x, BlendFunc::Erase);
            x->setBlendFunc(BlendFunc::Normal);
        }
    });
    drawInto(*mask_, n);
    for (auto& [x, b] : erasing) x->setBlendFunc(b);

    SDL_LockSurface(pixels_);
    SDL_LockSurface(mask_->surface);
    int top = h_, bottom = 0;  // the rows erased from
    for (int y = 0; y < h_; ++y) {
        uint8_t* row = static_cast<uint8_t*>(pixels_->pixels) + y * pixels_->pitch;
        const uint8_t* mrow = static_cast<const uint8_t*>(mask_->surface->pixels) + y * mask_->surface->pitch;
        bool any = false;
        for (int x = 0; x < w_; ++x) {
            const unsigned a = mrow[x * 4 + 3];  // RGBA32: bytes r, g, b, a in memory
            if (!a) continue;
            any = true;
            const unsigned keep = 255 - a;
            uint8_t* p = row + x * 4;
            for (int c = 0; c < 4; ++c) p[c] = static_cast<uint8_t>((p[c] * keep + 127) / 255);
        }
        if (any) {
            top = std::min(top, y);
            bottom = y + 1;
        }
    }
    SDL_UnlockSurface(mask_->surface);
    SDL_UnlockSurface(pixels_);
    // Erasing never widens the visible box (it is kept as it was), but it ends a wholly opaque picture.
    if (shown_ && shown_->opaque == 1 && bottom > top) shown_->opaque = 0;
    changed(top, bottom);
}

Color4B RenderTarget::pixelAt(int x, int y) const {
    if (!pixels_ || x < 0 || y < 0 || x >= w_ || y >= h_) return {};
    const uint8_t* p = static_cast<const uint8_t*>(pixels_->pixels) + (h_ - 1 - y) * pixels_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

void RenderTarget::drawSelf(Renderer& r, const Affine& world) {
    if (!shown_) return;
    if (dirtyTop_ < dirtyBottom_) {
        r.refresh(shown_.get(), dirtyTop_, dirtyBottom_ - dirtyTop_);
        dirtyTop_ = dirtyBottom_ = 0;
    }
    const Color4B c{color_.r, color_.g, color_.b, static_cast<uint8_t>(opacity_)};
    r.drawQuad(shown_.get(), world, Rect(0, 0, static_cast<float>(w_), static_cast<float>(h_)), {0, 0}, {1, 1}, c,
               blend_);
}

}  // namespace eng
