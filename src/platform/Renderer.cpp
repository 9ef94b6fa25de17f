// Drawing through SDL's 2D renderer. Every quad is two textured triangles so that rotation and nested
// non-uniform scale draw exactly; colour and opacity travel in the vertex colours.
#include "Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "Texture.h"

namespace eng {

namespace {

// The GPU copies this renderer made, with the SDL renderer each was made for. An SDL renderer counts as alive
// while it is in `live`; the generation tells a destroyed renderer from a new one at the same address.
struct Owner {
    SDL_Renderer* sdl;
    uint64_t generation;
};
std::unordered_map<SDL_Texture*, Owner>& owners() {
    static std::unordered_map<SDL_Texture*, Owner> map;
    return map;
}
std::unordered_map<SDL_Renderer*, uint64_t>& live() {
    static std::unordered_map<SDL_Renderer*, uint64_t> map;
    return map;
}
uint64_t nextGeneration = 1;

uint64_t generationOf(SDL_Renderer* sdl) {
    auto& l = live();
    auto it = l.find(sdl);
    if (it == l.end()) it = l.emplace(sdl, nextGeneration++).first;
    return it->second;
}

bool isAlive(const Owner& o) {
    auto it = live().find(o.sdl);
    return it != live().end() && it->second == o.generation;
}

SDL_BlendMode eraseMode() {
    static const SDL_BlendMode mode =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    return mode;
}

SDL_BlendMode sdlBlend(BlendFunc b) {
    switch (b) {
        case BlendFunc::Additive: return SDL_BLENDMODE_ADD;
        case BlendFunc::Erase: return eraseMode();
        case BlendFunc::Normal: break;
    }
    return SDL_BLENDMODE_BLEND;
}

SDL_Color sdlColor(Color4B c) { return {c.r, c.g, c.b, c.a}; }

bool isSoftware(SDL_Renderer* sdl) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// A small white picture made in memory, which a GPU renderer draws tinted in place of a plain fill (fillRect).
// Three pixels a side: a size that is not a power of two, as the game's pictures are, since a GL may build its
// texturing code separately for those. Never freed (its pixels are 36 bytes), so that nothing at exit destroys
// a copy whose renderer is gone; forgetRenderer lets go of its copy with the renderer.
Texture& whitePicture() {
    static Texture* white = [] {
        auto* t = new Texture;
        t->file = "(white)";
        t->width = t->height = 3;
        t->surface = SDL_CreateRGBSurfaceWithFormat(0, 3, 3, 32, SDL_PIXELFORMAT_RGBA32);
        if (t->surface) SDL_FillRect(t->surface, nullptr, 0xFFFFFFFFu);
        t->keepPixels = true;
        return t;
    }();
    return *white;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, int pixelWidth, int pixelHeight) : sdl_(sdl) {
    if (sdl_) generationOf(sdl_);
    setOutputSize(pixelWidth, pixelHeight);
}

uint64_t Renderer::generation() const { return sdl_ ? generationOf(sdl_) : 0; }

bool Renderer::isLive(SDL_Renderer* sdl, uint64_t generation) {
    return sdl && isAlive(Owner{sdl, generation});
}

void Renderer::forgetRenderer(SDL_Renderer* sdl) {
    // The copies' entries stay: a texture still holding one is then known to need a new copy. The renderer's own
    // white picture forgets its copy now, so that a texture SDL makes later at the same address is not taken
    // for it.
    Texture& white = whitePicture();
    auto it = white.texture ? owners().find(white.texture) : owners().end();
    if (it != owners().end() && it->second.sdl == sdl) {
        owners().erase(it);
        white.texture = nullptr;
    }
    live().erase(sdl);
}

void Renderer::setOutputSize(int pixelWidth, int pixelHeight) {
    screenW_ = std::max(1, pixelWidth);
    screenH_ = std::max(1, pixelHeight);
    if (!toTarget_) {
        outW_ = screenW_;
        outH_ = screenH_;
        applyClip();
    }
}

void Renderer::setDesignSize(float width, float height) {
    if (!(width > 0) || !(height > 0)) return;
    screenDesignW_ = width;
    screenDesignH_ = height;
    if (!toTarget_) {
        designW_ = width;
        designH_ = height;
        applyClip();
    }
}

Vec2 Renderer::designToPixel(Vec2 p) const {
    return {p.x * outW_ / designW_, (designH_ - p.y) * outH_ / designH_};
}

Vec2 Renderer::pixelToDesign(Vec2 p) const {
    return {p.x * designW_ / outW_, designH_ - p.y * designH_ / outH_};
}

void Renderer::clear(Color4B color) {
    if (!sdl_) return;
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, color.r, color.g, color.b, color.a);
    SDL_RenderClear(sdl_);
    applyClip();
}

SDL_Texture* Renderer::gpuCopy(Texture* tex) {
    if (!tex) return nullptr;
    if (tex->texture) {
        auto it = owners().find(tex->texture);
        // A copy made elsewhere is taken as it is; one of ours is used only on the renderer it was made for.
        if (it == owners().end()) return tex->texture;
        if (it->second.sdl == sdl_ && isAlive(it->second)) return tex->texture;
        if (isAlive(it->second)) SDL_DestroyTexture(tex->texture);  // a dead renderer took its copies with it
        owners().erase(it);
        tex->texture = nullptr;
    }
    SDL_Surface* pixels = tex->pixels();  // decoded here the first time the picture is drawn
    if (!pixels) return nullptr;
    tex->copyX = tex->copyY = 0;
    tex->copyW = tex->copyH = -1;
    SDL_Texture* t = tex->changesInPlace ? inOwnLayout(pixels) : nullptr;
    if (!t && releasesPixels_ && !tex->keepPixels && !tex->drawnWhole && !tex->path.empty())
        t = visibleBoxOnly(tex, pixels);
    if (!t) t = SDL_CreateTextureFromSurface(sdl_, pixels);
    if (!t) return nullptr;
    // SDL's software renderer filters pictures pixel by pixel on the CPU, several times slower than sampling
    // the nearest pixel; there the speed matters more (it is the fallback without a GPU), except for turned
    // pictures on the screen (copyOrthogonal) and soft pictures stored smaller than they are drawn, which the
    // nearest pixel would show as blocks.
    const bool software = isSoftware(sdl_);
    const bool stretched = pixels->w < tex->width || pixels->h < tex->height;
    SDL_SetTextureScaleMode(t, software && !stretched ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    tex->texture = t;
    owners()[t] = {sdl_, generationOf(sdl_)};
    if (releasesPixels_ && !tex->keepPixels) {
        isOpaque(tex);  // learned while the pixels are there
        tex->releasePixels();
    }
    return t;
}

SDL_Texture* Renderer::wholeCopy(Texture* tex) {
    tex->drawnWhole = true;
    dropCopy(tex);
    return gpuCopy(tex);
}

void Renderer::dropCopy(Texture* tex) {
    if (!tex) return;
    if (tex->texture) {
        auto it = owners().find(tex->texture);
        // Only copies of ours: a texture made elsewhere (a render target's) is its maker's to destroy.
        if (it != owners().end()) {
            if (isAlive(it->second)) SDL_DestroyTexture(tex->texture);
            owners().erase(it);
            tex->texture = nullptr;
        }
    }
    tex->releasePixels();
}

SDL_Texture* Renderer::visibleBoxOnly(Texture* tex, SDL_Surface* pixels) {
    learnPixels(tex);
    const int x = tex->contentX, y = tex->contentY, w = tex->contentW, h = tex->contentH;
    // Only where the box is known, leaves something out and lies within pixels of the picture's own size.
    if (w <= 0 || h <= 0 || pixels->w != tex->width || pixels->h != tex->height ||
        pixels->format->format != SDL_PIXELFORMAT_RGBA32 || x < 0 || y < 0 || x + w > pixels->w ||
        y + h > pixels->h || size_t(w) * size_t(h) * 10 > size_t(pixels->w) * size_t(pixels->h) * 9)
        return nullptr;
    SDL_Texture* t = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    const uint8_t* from = static_cast<const uint8_t*>(pixels->pixels) + size_t(y) * size_t(pixels->pitch) + size_t(x) * 4;
    if (SDL_UpdateTexture(t, nullptr, from, pixels->pitch) != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    tex->copyX = x, tex->copyY = y, tex->copyW = w, tex->copyH = h;
    return t;
}

SDL_Texture* Renderer::inOwnLayout(SDL_Surface* pixels) {
    SDL_Texture* t =
        SDL_CreateTexture(sdl_, pixels->format->format, SDL_TEXTUREACCESS_STATIC, pixels->w, pixels->h);
    if (t && SDL_UpdateTexture(t, nullptr, pixels->pixels, pixels->pitch) != 0) {
        SDL_DestroyTexture(t);
        t = nullptr;
    }
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

void Renderer::refresh(Texture* tex, int top, int rows) {
    if (!tex || !tex->texture) return;
    SDL_Surface* pixels = tex->surface;
    auto it = owners().find(tex->texture);
    const bool ours = it != owners().end();
    if (ours && it->second.sdl == sdl_ && isAlive(it->second) && pixels) {
        top = std::clamp(top, 0, pixels->h);
        rows = std::clamp(rows, 0, pixels->h - top);
        Uint32 format = 0;
        int w = 0, h = 0;
        if (SDL_QueryTexture(tex->texture, &format, nullptr, &w, &h) == 0 && format == pixels->format->format &&
            w == pixels->w && h == pixels->h) {
            if (rows == 0) return;
            const SDL_Rect area{0, top, pixels->w, rows};
            const uint8_t* rowsFrom = static_cast<uint8_t*>(pixels->pixels) + size_t(top) * size_t(pixels->pitch);
            if (SDL_UpdateTexture(tex->texture, &area, rowsFrom, pixels->pitch) == 0)
                return;
        }
    }
    // A copy that cannot take the rows is made afresh at the next draw.
    if (!ours || isAlive(it->second)) SDL_DestroyTexture(tex->texture);
    if (ours) owners().erase(it);
    tex->texture = nullptr;
}

bool Renderer::isOpaque(Texture* tex) {
    learnPixels(tex);
    return tex->opaque == 1;
}

void Renderer::learnPixels(Texture* tex) {
    if (tex->opaque >= 0) return;
    tex->opaque = 0;
    SDL_Surface* s = tex->pixels();
    if (s) tex->learnFrom(s, tex->boxFrom(s));
}

namespace {

// A point of the picture in texture coordinates (0..1 over the whole picture) in those of its GPU copy.
Vec2 toCopy(const Texture& tex, Vec2 uv) {
    return {(uv.x * float(tex.width) - float(tex.copyX)) / float(tex.copyW),
            (uv.y * float(tex.height) - float(tex.copyY)) / float(tex.copyH)};
}

// Narrows a draw of the texture's part uv0..uv1 on `local` to the texture's visible content: the pixels left
// out are transparent, so they would change nothing, but the GPU (on a software GL, the CPU) would still
// blend each of them. False when nothing visible is left.
bool narrowToContent(const Texture& tex, bool flipX, Rect& local, Vec2& uv0, Vec2& uv1) {
    if (tex.contentW < 0 || tex.width <= 0 || tex.height <= 0) return true;
    if (tex.contentW == 0 || tex.contentH == 0) return false;
    if (uv0.x >= uv1.x || uv0.y >= uv1.y) return true;  // parts given mirrored: drawn whole
    // The content in texture coordinates.
    const float cu0 = float(tex.contentX) / float(tex.width), cu1 = float(tex.contentX + tex.contentW) / float(tex.width);
    const float cv0 = float(tex.contentY) / float(tex.height), cv1 = float(tex.contentY + tex.contentH) / float(tex.height);
    const float a = std::max(uv0.x, cu0), b = std::min(uv1.x, cu1);
    const float c = std::max(uv0.y, cv0), d = std::min(uv1.y, cv1);
    if (a >= b || c >= d) return false;
    // Local x runs with u (against it when mirrored); local y runs against v (v = 0 at the picture's top,
    // local y up).
    const float sx = local.size.width / (uv1.x - uv0.x), sy = local.size.height / (uv1.y - uv0.y);
    const float minX = local.minX() + (flipX ? uv1.x - b : a - uv0.x) * sx;
    const float maxX = local.minX() + (flipX ? uv1.x - a : b - uv0.x) * sx;
    const float minY = local.minY() + (uv1.y - d) * sy, maxY = local.minY() + (uv1.y - c) * sy;
    local = Rect(minX, minY, maxX - minX, maxY - minY);
    uv0 = {a, c};
    uv1 = {b, d};
    return true;
}

}  // namespace

bool Renderer::setBlend(SDL_Texture* t, BlendFunc blend) {
    const SDL_BlendMode mode = sdlBlend(blend);
    // Renderers without custom blend modes (the software one) refuse Erase: then nothing is drawn.
    if (t) return SDL_SetTextureBlendMode(t, mode) == 0;
    return SDL_SetRenderDrawBlendMode(sdl_, mode) == 0;
}

void Renderer::coverFrom(const Node* cover) {
    cover_ = cover;
    suppressed_ = cover != nullptr;
}

void Renderer::reached(const Node* n) {
    if (suppressed_ && n == cover_) suppressed_ = false;
}

void Renderer::drawQuad(Texture* tex, const Affine& world, const Rect& local, Vec2 uv0, Vec2 uv1, Color4B color,
                        BlendFunc blend, bool flipX) {
    if (recording_) {
        if (color.a == 0) return;
        DrawList::Op op;
        op.kind = DrawList::Op::Quad;
        op.tex = tex;
        op.world = world;
        op.local = local;
        op.uv0 = uv0;
        op.uv1 = uv1;
        op.color = color;
        op.blend = blend;
        op.flipX = flipX;
        op.bounds = world.applyToRect(local);
        recording_->ops.push_back(std::move(op));
        return;
    }
    if (!sdl_ || clipEmpty_ || color.a == 0) return;  // alpha 0 changes no pixel, whatever the blend
    if (suppressed_) return;                          // hidden under the picture that covers the screen
    // Entirely off the output (parked sprites, strips scrolled away): nothing to draw, nothing to decode.
    const Rect whole = world.applyToRect(local);
    if (whole.maxX() <= 0 || whole.maxY() <= 0 || whole.minX() >= designW_ || whole.minY() >= designH_) return;
    SDL_Texture* t = nullptr;
    Rect part = local;
    if (tex) {
        t = gpuCopy(tex);
        if (!t) return;  // an image without pixels draws nothing
        learnPixels(tex);
        if (!narrowToContent(*tex, flipX, part, uv0, uv1)) return;
    }
    // A fully opaque picture drawn at full opacity covers what is under it: copying it needs no blending,
    // which the software renderer does pixel by pixel (the full-screen backgrounds).
    if (blend == BlendFunc::Normal && color.a == 255 && tex && isOpaque(tex)) {
        if (SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE) != 0) return;
    } else if (!setBlend(t, blend)) {
        return;
    }
    if (flipX) std::swap(uv0.x, uv1.x);
    // A copy of the visible box only: the picture's texture coordinates become the copy's.
    if (tex && tex->copyW > 0) {
        const Vec2 a = toCopy(*tex, uv0), b = toCopy(*tex, uv1);
        constexpr float kSlack = 1e-4f;
        bool within = true;
        for (float c : {a.x, a.y, b.x, b.y}) within = within && c >= -kSlack && c <= 1 + kSlack;
        if (within) {
            uv0 = a;
            uv1 = b;
        } else {
            // Drawn past its box (a part given mirrored): the picture gets a whole copy from now on.
            t = wholeCopy(tex);
            if (!t || !setBlend(t, blend)) return;
        }
    }
    if (t && copyOrthogonal(t, world, part, uv0, uv1, color)) return;
    // Corners counter-clockwise from the bottom left; texture v runs down from the image's top.
    const Vec2 corners[4] = {{part.minX(), part.minY()}, {part.maxX(), part.minY()},
                             {part.maxX(), part.maxY()}, {part.minX(), part.maxY()}};
    const Vec2 uvs[4] = {{uv0.x, uv1.y}, {uv1.x, uv1.y}, {uv1.x, uv0.y}, {uv0.x, uv0.y}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = designToPixel(world.apply(corners[i]));
        v[i].position = {p.x, p.y};
        v[i].color = sdlColor(color);
        v[i].tex_coord = {uvs[i].x, uvs[i].y};
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(sdl_, t, v, 4, indices, 6);
}

// A textured quad whose transform has no skew (every sprite that is only moved, scaled, flipped and rotated,
// which is nearly all of them) is drawn with SDL's copy call. It is exact on every renderer; SDL's software
// renderer maps textures onto large triangles unevenly, which showed as seams across full-screen pictures.
bool Renderer::copyOrthogonal(SDL_Texture* t, const Affine& world, const Rect& local, Vec2 uv0, Vec2 uv1,
                              Color4B color) {
    const Vec2 p0 = designToPixel(world.apply({local.minX(), local.minY()}));
    const Vec2 p1 = designToPixel(world.apply({local.maxX(), local.minY()}));
    const Vec2 p3 = designToPixel(world.apply({local.minX(), local.maxY()}));
    const Vec2 ex = p1 - p0, ey = p3 - p0;  // the picture's x axis and its upward axis, in pixels
    const float w = ex.length(), h = ey.length();
    if (w < 1e-4f || h < 1e-4f) return true;  // nothing to see
    if (std::fabs(ex.x * ey.x + ex.y * ey.y) > 1e-3f * w * h) return false;  // skewed: triangles
    int texW = 0, texH = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &texW, &texH);
    int flip = SDL_FLIP_NONE;
    if (uv0.x > uv1.x) {
        std::swap(uv0.x, uv1.x);
        flip ^= SDL_FLIP_HORIZONTAL;
    }
    if (uv0.y > uv1.y) {
        std::swap(uv0.y, uv1.y);
        flip ^= SDL_FLIP_VERTICAL;
    }
    const double angle = std::atan2(ex.y, ex.x) * 180.0 / M_PI;  // clockwise on screen, as SDL takes it
    // After the rotation the picture's top-to-bottom direction must run along -ey; otherwise it is mirrored.
    const double rad = angle * M_PI / 180.0;
    const double downX = -std::sin(rad), downY = std::cos(rad);
    if (-(ey.x * downX + ey.y * downY) < 0) flip ^= SDL_FLIP_VERTICAL;
    const SDL_Rect src{static_cast<int>(std::lround(uv0.x * texW)), static_cast<int>(std::lround(uv0.y * texH)),
                       std::max(1, static_cast<int>(std::lround((uv1.x - uv0.x) * texW))),
                       std::max(1, static_cast<int>(std::lround((uv1.y - uv0.y) * texH)))};
    const Vec2 centre = (p1 + p3) * 0.5f;
    const SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
    SDL_SetTextureColorMod(t, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(t, color.a);
    if (flip == SDL_FLIP_NONE && std::fabs(angle) < 1e-3) {
        SDL_RenderCopyF(sdl_, t, &src, &dst);  // the plain copy: a straight blit on the software renderer
    } else {
        // Turned, the nearest pixel (the software renderer's choice for speed) steps every edge and outline
        // of the picture, a seam wherever a row or column of samples jumps: a turned picture is filtered.
        SDL_ScaleMode mode = SDL_ScaleModeLinear;
        const bool turned = filtersTurned_ && std::fabs(std::remainder(angle, 90.0)) > 1e-3;
        if (turned) {
            SDL_GetTextureScaleMode(t, &mode);
            if (mode != SDL_ScaleModeLinear) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
        SDL_RenderCopyExF(sdl_, t, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
        if (turned && mode != SDL_ScaleModeLinear) {
            SDL_RenderFlush(sdl_);  // a batching renderer reads the mode when it draws, not when it is asked
            SDL_SetTextureScaleMode(t, mode);
        }
    }
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    return true;
}

void Renderer::drawTriangles(Texture* tex, const std::vector<Vertex>& verts, BlendFunc blend) {
    if (recording_) {
        if (verts.size() < 3) return;
        DrawList::Op op;
        op.kind = DrawList::Op::Triangles;
        op.tex = tex;
        op.blend = blend;
        op.verts.assign(verts.begin(), verts.end() - static_cast<long>(verts.size() % 3));
        float x0 = op.verts[0].pos.x, y0 = op.verts[0].pos.y, x1 = x0, y1 = y0;
        for (const Vertex& v : op.verts) {
            x0 = std::min(x0, v.pos.x);
            y0 = std::min(y0, v.pos.y);
            x1 = std::max(x1, v.pos.x);
            y1 = std::max(y1, v.pos.y);
        }
        op.bounds = Rect(x0, y0, x1 - x0, y1 - y0);
        recording_->ops.push_back(std::move(op));
        return;
    }
    if (!sdl_ || clipEmpty_ || verts.size() < 3 || suppressed_) return;
    SDL_Texture* t = nullptr;
    if (tex) {
        // Triangles (particles) reach anywhere in their picture, up to its edges: they are drawn from a whole
        // copy.
        const bool boxed = tex->texture && tex->copyW > 0;
        tex->drawnWhole = true;
        t = boxed ? wholeCopy(tex) : gpuCopy(tex);
        if (!t) return;
    }
    if (!setBlend(t, blend)) return;
    // The batch buffer is kept from frame to frame, so drawing particles allocates nothing once it has grown.
    static std::vector<SDL_Vertex> v;  // drawing happens on the main thread only
    v.clear();
    const size_t n = verts.size() - verts.size() % 3;
    v.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 p = designToPixel(verts[i].pos);
        v.push_back({{p.x, p.y}, sdlColor(verts[i].color), {verts[i].uv.x, verts[i].uv.y}});
    }
    SDL_RenderGeometry(sdl_, t, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

void Renderer::fillRect(const Rect& designRect, Color4B color) {
    // A GL builds its code for each new way of drawing the first time it meets it. A fill of one colour is a
    // way no picture draws, so the first fade's veil (the game's one fill) cost a frame that build, 10 ms on a
    // software GL, and that code stayed in memory. Drawn as a white picture tinted with the colour, it is drawn
    // the way the pictures already on the screen are. SDL's software renderer keeps the plain fill: its tint
    // rounds differently, and it builds nothing.
    const bool gpu = sdl_ && !recording_ && !isSoftware(sdl_);
    Texture* white = gpu && whitePicture().surface ? &whitePicture() : nullptr;
    drawQuad(white, Affine{}, designRect, {0, 0}, {1, 1}, color, BlendFunc::Normal);
}

void Renderer::pushClip(const Rect& designRect) {
    if (recording_) {
        DrawList::Op op;
        op.kind = DrawList::Op::PushClip;
        op.local = designRect;
        recording_->ops.push_back(std::move(op));
        return;
    }
    Rect r = designRect;
    if (!clips_.empty()) {
        const Rect& top = clips_.back();
        const float x0 = std::max(r.minX(), top.minX()), y0 = std::max(r.minY(), top.minY());
        const float x1 = std::min(r.maxX(), top.maxX()), y1 = std::min(r.maxY(), top.maxY());
        r = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    clips_.push_back(r);
    applyClip();
}

void Renderer::popClip() {
    if (recording_) {
        DrawList::Op op;
        op.kind = DrawList::Op::PopClip;
        recording_->ops.push_back(std::move(op));
        return;
    }
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void Renderer::applyClip() {
    clipEmpty_ = false;
    if (!sdl_) return;
    if (clips_.empty()) {
        SDL_RenderSetClipRect(sdl_, nullptr);
        return;
    }
    const Rect& c = clips_.back();
    const Vec2 a = designToPixel({c.minX(), c.maxY()});  // top left in pixels
    const Vec2 b = designToPixel({c.maxX(), c.minY()});  // bottom right
    const int x0 = static_cast<int>(std::lround(a.x)), y0 = static_cast<int>(std::lround(a.y));
    const int x1 = static_cast<int>(std::lround(b.x)), y1 = static_cast<int>(std::lround(b.y));
    if (x1 <= x0 || y1 <= y0) {
        // SDL would read an empty rectangle as "no clipping"; skip the drawing instead.
        clipEmpty_ = true;
        return;
    }
    const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(sdl_, &rect);
}

void Renderer::setTarget(SDL_Texture* target, int pixelWidth, int pixelHeight) {
    if (!sdl_) return;
    if (target) {
        if (!toTarget_) screenClips_ = clips_;
        clips_.clear();
        SDL_SetRenderTarget(sdl_, target);
        toTarget_ = true;
        outW_ = std::max(1, pixelWidth);
        outH_ = std::max(1, pixelHeight);
        designW_ = static_cast<float>(outW_);
        designH_ = static_cast<float>(outH_);
    } else {
        SDL_SetRenderTarget(sdl_, nullptr);
        if (toTarget_) clips_ = screenClips_;
        toTarget_ = false;
        outW_ = screenW_;
        outH_ = screenH_;
        designW_ = screenDesignW_;
        designH_ = screenDesignH_;
    }
    applyClip();
}

void Renderer::destroyTarget(SDL_Renderer* sdl, SDL_Texture* target) {
    if (!sdl || !target) return;
    SDL_RendererInfo info{};
    const bool gl = SDL_GetRendererInfo(sdl, &info) == 0 && info.name &&
                    (std::strcmp(info.name, "opengl") == 0 || std::strcmp(info.name, "opengles2") == 0);
    if (gl) {
        // glFramebufferTexture2D, as GL and GLES 2 both have it (the calling convention of GL's entry points).
#if defined(_WIN32)
        using Attach = void(__stdcall*)(unsigned, unsigned, unsigned, unsigned, int);
#else
        using Attach = void (*)(unsigned, unsigned, unsigned, unsigned, int);
#endif
        constexpr unsigned kFramebuffer = 0x8D40, kColorAttachment0 = 0x8CE0, kTexture2D = 0x0DE1;
        // Binding the target makes the renderer's context current and its framebuffer bound, the texture on it.
        SDL_Texture* was = SDL_GetRenderTarget(sdl);
        if (was == target) was = nullptr;
        auto attach = reinterpret_cast<Attach>(SDL_GL_GetProcAddress("glFramebufferTexture2D"));
        if (attach && SDL_SetRenderTarget(sdl, target) == 0) {
            attach(kFramebuffer, kColorAttachment0, kTexture2D, 0, 0);
            // SDL attaches whatever it draws into next, so the bare framebuffer is never drawn through.
            SDL_SetRenderTarget(sdl, was);
        }
    }
    SDL_DestroyTexture(target);
}

bool Renderer::beginOffscreen(SDL_Texture* target, int pixelWidth, int pixelHeight) {
    if (!sdl_ || !target) return false;
    Saved was{SDL_GetRenderTarget(sdl_), outW_, outH_, designW_, designH_, clips_, toTarget_, suppressed_};
    if (SDL_SetRenderTarget(sdl_, target) != 0) {
        SDL_SetRenderTarget(sdl_, was.target);
        applyClip();
        return false;
    }
    offscreen_.push_back(std::move(was));
    toTarget_ = true;
    suppressed_ = false;
    clips_.clear();
    outW_ = std::max(1, pixelWidth);
    outH_ = std::max(1, pixelHeight);
    designW_ = static_cast<float>(outW_);
    designH_ = static_cast<float>(outH_);
    applyClip();
    return true;
}

void Renderer::endOffscreen() {
    if (!sdl_ || offscreen_.empty()) return;
    Saved was = std::move(offscreen_.back());
    offscreen_.pop_back();
    SDL_SetRenderTarget(sdl_, was.target);
    outW_ = was.outW;
    outH_ = was.outH;
    designW_ = was.designW;
    designH_ = was.designH;
    clips_ = std::move(was.clips);
    toTarget_ = was.toTarget;
    suppressed_ = was.suppressed;
    applyClip();
}

}  // namespace eng
