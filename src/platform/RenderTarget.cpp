// The render target: an RGBA picture kept on the CPU, drawn into with SDL's software renderer through our
// Renderer. The rows a drawing changed are uploaded into the screen's copy at its next draw, and the screen
// draws only the box of the picture's pixels that are not transparent.
//
// Erasing (source zero, destination one minus source alpha) cannot be asked of the software renderer, so it
// is done by hand: the erasing node is drawn normally into a cleared scratch mask covering the part of the
// picture it can reach, and each pixel there is then multiplied, in all four channels, by one minus the mask's
// alpha.
#include "RenderTarget.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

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
    contentKnown_ = false;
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
    if (!pixels_ || !shown_) return;
    shown_->learnFrom(pixels_, true);
    contentKnown_ = true;
}

Affine RenderTarget::worldToPixels(int atX, int atY) const {
    // The target's own space (y up, origin at its bottom-left pixel), then y up -> pixel rows down.
    const Affine flip{1, 0, 0, -1, -static_cast<float>(atX), static_cast<float>(h_ - atY)};
    return flip * nodeToWorldTransform().inverse();
}

void RenderTarget::drawInto(Canvas& canvas, Node* n, int atX, int atY) {
    const Node* parent = n->getParent();
    const Affine parentWorld = parent ? parent->nodeToWorldTransform() : Affine{};
    // The canvas's Renderer maps its "design" space onto its pixels its own way.
    const Renderer& r = *canvas.renderer;
    const Vec2 o = r.designToPixel({0, 0}), ex = r.designToPixel({1, 0}), ey = r.designToPixel({0, 1});
    const Affine designToPixel{ex.x - o.x, ex.y - o.y, ey.x - o.x, ey.y - o.y, o.x, o.y};
    std::vector<Texture*> textures;
    collectTextures(n, textures);
    for (Texture* t : textures) t->keepPixels = true;  // its copies come and go: keep the pixels at hand
    n->visit(*canvas.renderer, designToPixel.inverse() * worldToPixels(atX, atY) * parentWorld);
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
        contentKnown_ = false;
        return;
    }

    // Erasing: the subtree's alpha into the mask, drawn as ordinary "over" blending onto transparent black.
    // The mask covers only the part of the target this erase can reach (a bite is a small picture on a large
    // target), from its top-left pixel; it is kept for the next erase, wholly transparent again, and made
    // anew only when that one reaches further.
    const SDL_Rect area = reachOf(n);
    if (area.w <= 0 || area.h <= 0) return;
    if (!mask_ || mask_->surface->w < area.w || mask_->surface->h < area.h) {
        const int mw = std::max(area.w, mask_ ? mask_->surface->w : 0);
        const int mh = std::max(area.h, mask_ ? mask_->surface->h : 0);
        if (mask_) {
            SDL_Surface* old = mask_->surface;
            mask_.reset();
            SDL_FreeSurface(old);
        }
        SDL_Surface* m = makeSurface(mw, mh);
        if (!m) return;
        mask_ = std::make_unique<Canvas>(m, mw, mh);
        if (!mask_->ok()) {
            mask_.reset();
            SDL_FreeSurface(m);
            return;
        }
    }
    std::vector<std::pair<Node*, BlendFunc>> erasing;
    forEachNode(n, [&](Node* x) {
        if (x->getBlendFunc() == BlendFunc::Erase) {
            erasing.emplace_back(x, BlendFunc::Erase);
            x->setBlendFunc(BlendFunc::Normal);
        }
    });
    drawInto(*mask_, n, area.x, area.y);
    for (auto& [x, b] : erasing) x->setBlendFunc(b);

    SDL_LockSurface(pixels_);
    SDL_LockSurface(mask_->surface);
    int top = h_, bottom = 0;  // the rows erased from
    for (int y = area.y; y < area.y + area.h; ++y) {
        uint8_t* row = static_cast<uint8_t*>(pixels_->pixels) + size_t(y) * size_t(pixels_->pitch);
        const uint8_t* mrow =
            static_cast<const uint8_t*>(mask_->surface->pixels) + size_t(y - area.y) * size_t(mask_->surface->pitch);
        bool any = false;
        for (int x = area.x; x < area.x + area.w; ++x) {
            const unsigned a = mrow[size_t(x - area.x) * 4 + 3];  // RGBA32: bytes r, g, b, a in memory
            if (!a) continue;
            any = true;
            const unsigned keep = 255 - a;
            uint8_t* p = row + size_t(x) * 4;
            for (int c = 0; c < 4; ++c) p[c] = static_cast<uint8_t>((p[c] * keep + 127) / 255);
        }
        if (any) {
            top = std::min(top, y);
            bottom = y + 1;
        }
    }
    SDL_UnlockSurface(mask_->surface);
    SDL_UnlockSurface(pixels_);
    const SDL_Rect used{0, 0, area.w, area.h};
    SDL_FillRect(mask_->surface, &used, 0);
    // Erasing never widens the visible box (it is kept as it was), but it ends a wholly opaque picture.
    if (shown_ && shown_->opaque == 1 && bottom > top) shown_->opaque = 0;
    changed(top, bottom);
}

SDL_Rect RenderTarget::reachOf(Node* n) const {
    const SDL_Rect whole{0, 0, w_, h_};
    // Sprites draw within their own rectangle, and plain nodes draw nothing; anything else may draw anywhere.
    const Affine toPixels = worldToPixels(0, 0);
    bool bounded = true;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    forEachNode(n, [&](Node* x) {
        const std::string_view type = x->typeName();
        if (type == "Node" || !bounded) return;
        if (type != "Sprite") {
            bounded = false;
            return;
        }
        const Size size = x->getContentSize();
        const Rect r = (toPixels * x->nodeToWorldTransform()).applyToRect(Rect(0, 0, size.width, size.height));
        x0 = std::min(x0, r.minX());
        y0 = std::min(y0, r.minY());
        x1 = std::max(x1, r.maxX());
        y1 = std::max(y1, r.maxY());
    });
    if (!bounded) return whole;
    if (!(x0 <= x1 && y0 <= y1)) return {0, 0, 0, 0};  // no sprite: nothing drawn
    // A pixel of margin on each side for rounding; a box beyond the floats' safe range is the whole target.
    if (!(x0 > -1e6f && y0 > -1e6f && x1 < 1e6f && y1 < 1e6f)) return whole;
    const int left = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int top = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int right = std::min(w_, static_cast<int>(std::ceil(x1)) + 1);
    const int bottom = std::min(h_, static_cast<int>(std::ceil(y1)) + 1);
    if (left >= right || top >= bottom) return {0, 0, 0, 0};
    return {left, top, right - left, bottom - top};
}

Color4B RenderTarget::pixelAt(int x, int y) const {
    if (!pixels_ || x < 0 || y < 0 || x >= w_ || y >= h_) return {};
    const uint8_t* p =
        static_cast<const uint8_t*>(pixels_->pixels) + size_t(h_ - 1 - y) * size_t(pixels_->pitch) + size_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void RenderTarget::drawSelf(Renderer& r, const Affine& world) {
    if (!shown_) return;
    if (!contentKnown_) learnContent();
    if (dirtyTop_ < dirtyBottom_) {
        r.refresh(shown_.get(), dirtyTop_, dirtyBottom_ - dirtyTop_);
        dirtyTop_ = dirtyBottom_ = 0;
    }
    const Color4B c{color_.r, color_.g, color_.b, static_cast<uint8_t>(opacity_)};
    r.drawQuad(shown_.get(), world, Rect(0, 0, static_cast<float>(w_), static_cast<float>(h_)), {0, 0}, {1, 1}, c,
               blend_);
}

}  // namespace eng
