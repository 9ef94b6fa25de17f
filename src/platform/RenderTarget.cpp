// The render target: a list of drawings, made into pixels where they are needed.
//
// On the GPU the drawings are replayed into a target texture of the renderer showing the target, in the frame
// that shows them; Erase is the composed blend mode "source zero, destination one minus source alpha" for
// colour and alpha. A target texture whose contents the renderer lost (SDL_RENDER_TARGETS_RESET or
// SDL_RENDER_DEVICE_RESET) is made again from the drawings since the last clear.
//
// On the CPU (SDL's software renderer, which has no custom blend modes, and pixelAt) the drawings are drawn
// into an RGBA surface with a software renderer. Erasing cannot be asked of it, so it is done by hand: the
// erasing drawings are drawn normally into a cleared scratch mask covering the part of the picture they can
// reach, and each pixel there is then multiplied, in all four channels, by one minus the mask's alpha. The rows
// that changed are uploaded into the screen's copy at its next draw, and the screen draws only the box of the
// picture's pixels that are not transparent.
#include "RenderTarget.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <tuple>
#include <utility>

#include <SDL.h>

#include "Engine.h"
#include "ParticleEffect.h"
#include "ProgressIndicator.h"
#include "Services.h"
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

void forEachNode(Node* n, const std::function<void(Node*)>& fn) {
    fn(n);
    for (const NodePtr& c : n->getChildren()) forEachNode(c.get(), fn);
}

SDL_Surface* makeSurface(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (s) SDL_FillRect(s, nullptr, 0);
    return s;
}

bool isDraw(const DrawList::Op& op) { return op.kind == DrawList::Op::Quad || op.kind == DrawList::Op::Triangles; }
bool isErase(const DrawList::Op& op) { return isDraw(op) && op.blend == BlendFunc::Erase; }

// Draws the list's drawings [from, to) moved by `shift`; with `asNormal`, erases are drawn as ordinary ones.
void replay(Renderer& r, const DrawList& list, size_t from, size_t to, Vec2 shift, bool asNormal) {
    const Affine move{1, 0, 0, 1, shift.x, shift.y};
    const bool moved = shift.x != 0 || shift.y != 0;
    std::vector<Vertex> verts;
    for (size_t i = from; i < to && i < list.ops.size(); ++i) {
        const DrawList::Op& op = list.ops[i];
        const BlendFunc blend = asNormal && op.blend == BlendFunc::Erase ? BlendFunc::Normal : op.blend;
        switch (op.kind) {
            case DrawList::Op::Quad:
                r.drawQuad(op.tex, moved ? move * op.world : op.world, op.local, op.uv0, op.uv1, op.color, blend,
                           op.flipX);
                break;
            case DrawList::Op::Triangles:
                if (!moved) {
                    r.drawTriangles(op.tex, op.verts, blend);
                    break;
                }
                verts = op.verts;
                for (Vertex& v : verts) v.pos = v.pos + shift;
                r.drawTriangles(op.tex, verts, blend);
                break;
            case DrawList::Op::PushClip:
                r.pushClip(Rect(op.local.minX() + shift.x, op.local.minY() + shift.y, op.local.size.width,
                                op.local.size.height));
                break;
            case DrawList::Op::PopClip: r.popClip(); break;
        }
    }
}

// The pictures the drawings [from, to) use.
std::vector<Texture*> texturesOf(const DrawList& list, size_t from, size_t to) {
    std::vector<Texture*> out;
    for (size_t i = from; i < to; ++i) {
        Texture* t = list.ops[i].tex;
        if (t && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
    }
    return out;
}

// A texture's renderer copy is made lazily for whichever renderer draws it (the screen's copy is replaced
// when the image is drawn on the CPU). Dropping the copies after drawing there keeps a copy made for the
// software renderer from outliving it; the screen makes its own again on its next draw.
void dropCopies(const std::vector<Texture*>& textures) {
    for (Texture* t : textures)
        if (t->texture) {
            SDL_DestroyTexture(t->texture);
            t->texture = nullptr;
        }
}

SDL_BlendMode eraseMode() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// Target textures lost by their renderers so far. SDL tells of it with an event, which may come from inside a
// renderer call; the watch only counts, and each target compares the count with its texture's.
std::atomic<uint64_t> targetResets{0};

int SDLCALL watchResets(void*, SDL_Event* e) {
    if (e->type == SDL_RENDER_TARGETS_RESET || e->type == SDL_RENDER_DEVICE_RESET) ++targetResets;
    return 0;
}

void watchForResets() {
    static bool watching = false;
    if (watching) return;
    SDL_AddEventWatch(watchResets, nullptr);
    watching = true;
}

// Renderers found unable to erase on the GPU (their generation): they are not asked again.
std::vector<std::pair<SDL_Renderer*, uint64_t>>& cpuOnly() {
    static std::vector<std::pair<SDL_Renderer*, uint64_t>> list;
    return list;
}

bool canTry(SDL_Renderer* sdl, uint64_t generation) {
    auto& l = cpuOnly();
    l.erase(std::remove_if(l.begin(), l.end(), [](auto& e) { return !Renderer::isLive(e.first, e.second); }),
            l.end());
    if (std::find(l.begin(), l.end(), std::pair{sdl, generation}) != l.end()) return false;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(sdl, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) ||
        !(info.flags & SDL_RENDERER_TARGETTEXTURE)) {
        l.emplace_back(sdl, generation);
        return false;
    }
    return true;
}

// The part of a drawing that can show: a whole picture's quad narrowed to the picture's visible pixels, once
// they are known.
Rect visiblePart(const DrawList::Op& op) {
    const Texture* t = op.tex;
    if (op.kind != DrawList::Op::Quad || !t || t->contentW < 0 || t->width <= 0 || t->height <= 0 ||
        !(op.uv0 == Vec2{0, 0}) || !(op.uv1 == Vec2{1, 1}))
        return op.bounds;
    if (t->contentW == 0 || t->contentH == 0) return {};
    float u0 = float(t->contentX) / float(t->width), u1 = float(t->contentX + t->contentW) / float(t->width);
    const float v0 = float(t->contentY) / float(t->height), v1 = float(t->contentY + t->contentH) / float(t->height);
    if (op.flipX) std::tie(u0, u1) = std::pair{1 - u1, 1 - u0};
    const Rect& l = op.local;
    // Local y runs up, v down from the picture's top.
    return op.world.applyToRect(Rect(l.minX() + u0 * l.size.width, l.minY() + (1 - v1) * l.size.height,
                                     (u1 - u0) * l.size.width, (v1 - v0) * l.size.height));
}

// The targets with a warm-up still to make, oldest first.
std::vector<RenderTarget*>& warmingUp() {
    static std::vector<RenderTarget*> list;
    return list;
}

}  // namespace

std::shared_ptr<RenderTarget> RenderTarget::create(int pixelWidth, int pixelHeight) {
    return std::make_shared<RenderTarget>(pixelWidth, pixelHeight);
}

RenderTarget::RenderTarget(int w, int h) : w_(std::max(1, w)), h_(std::max(1, h)) {
    anchor_ = {0.5f, 0.5f};
    contentSize_ = {static_cast<float>(w_), static_cast<float>(h_)};
}

RenderTarget::~RenderTarget() {
    auto& warming = warmingUp();
    warming.erase(std::remove(warming.begin(), warming.end(), this), warming.end());
    dropGpu();
    cpu_.canvas.reset();
    if (cpu_.mask) {
        SDL_Surface* m = cpu_.mask->surface;
        cpu_.mask.reset();
        SDL_FreeSurface(m);
    }
    if (cpu_.shown) cpu_.shown->surface = nullptr;  // freed below; the texture copy goes with it
    cpu_.shown.reset();
    if (cpu_.pixels) SDL_FreeSurface(cpu_.pixels);
}

// ---------------------------------------------------------------- what is drawn

void RenderTarget::beginWithClear(Color4B c) {
    begin();
    clearColor_ = c;
    list_.ops.clear();
    held_.clear();
    cpu_.done = kCleared;
    gpu_.done = kCleared;
}

void RenderTarget::begin() { drawing_ = true; }

void RenderTarget::end() {
    drawing_ = false;
    // On the GPU the drawings are made now, between frames, rather than in the middle of the next frame's
    // drawing, where switching to the target would first have the GPU draw all of that frame drawn so far;
    // unless a picture they use is still to be decoded (a scene being made draws its target at once, long
    // before it is shown): prepare() or the first draw makes them then. A target of a scene still being made is
    // left to the frames that bring the scene in (prepare, between them), so that the frame making the scene
    // does not draw its targets as well.
    if (isRunning()) prepare();
}

bool RenderTarget::picturesReady(const DrawList& list, size_t from) {
    return std::none_of(list.ops.begin() + static_cast<long>(std::min(from, list.ops.size())), list.ops.end(),
                        [](const DrawList::Op& op) {
                            const Texture* t = op.tex;
                            return t && !t->texture && !t->surface && !t->decodeFailed && !t->path.empty();
                        });
}

void RenderTarget::prepare() {
    if (drawing_) return;
    if (Renderer* r = Engine::get().renderer();
        r && picturesReady(list_, gpu_.done == kCleared ? 0 : gpu_.done) && gpuReady(*r))
        makeOnGpu(*r);
}

bool RenderTarget::holds(const std::vector<std::shared_ptr<Texture>>& held, const Texture* t) {
    return std::any_of(held.begin(), held.end(), [t](const auto& h) { return h.get() == t; });
}

void RenderTarget::holdTextures(Node* n, std::vector<std::shared_ptr<Texture>>& into) {
    auto hold = [&into](const std::shared_ptr<Texture>& t) {
        if (t && !holds(into, t.get())) into.push_back(t);
    };
    forEachNode(n, [&](Node* x) {
        if (auto* s = dynamic_cast<Sprite*>(x)) hold(s->getTexture());
        if (auto* p = dynamic_cast<ProgressIndicator*>(x)) hold(p->getSprite()->getTexture());
        if (auto* e = dynamic_cast<ParticleEffect*>(x); e && e->texture() && !e->texture()->file.empty()) {
            // The effect's picture is the cache's.
            std::shared_ptr<Texture> cached = Engine::get().textures().get(e->texture()->file);
            if (cached.get() == e->texture()) hold(cached);
        }
    });
}

SDL_Rect RenderTarget::pixelsOf(const Rect& b) const {
    const SDL_Rect whole{0, 0, w_, h_};
    if (!(b.size.width > 0) || !(b.size.height > 0)) return {0, 0, 0, 0};
    if (!(b.minX() > -1e6f && b.minY() > -1e6f && b.maxX() < 1e6f && b.maxY() < 1e6f)) return whole;
    // Rows run down from the top; a pixel of margin on each side for rounding.
    const int left = std::max(0, static_cast<int>(std::floor(b.minX())) - 1);
    const int right = std::min(w_, static_cast<int>(std::ceil(b.maxX())) + 1);
    const int top = std::max(0, static_cast<int>(std::floor(static_cast<float>(h_) - b.maxY())) - 1);
    const int bottom = std::min(h_, static_cast<int>(std::ceil(static_cast<float>(h_) - b.minY())) + 1);
    if (left >= right || top >= bottom) return {0, 0, 0, 0};
    return {left, top, right - left, bottom - top};
}

void RenderTarget::record(Node* n, DrawList& into, const std::vector<std::shared_ptr<Texture>>& holding) {
    const size_t first = into.ops.size();
    const Node* parent = n->getParent();
    const Affine parentWorld = parent ? parent->nodeToWorldTransform() : Affine{};
    // Recorded in the target's own space: y up, its bottom-left pixel at the origin, a unit a pixel.
    Renderer recorder;
    recorder.recordInto(&into);
    n->visit(recorder, nodeToWorldTransform().inverse() * parentWorld);

    // An erasing node erases with its whole subtree (what adds light has no alpha to erase with). A picture
    // the target could not hold on to is left out.
    const bool erasing = n->getBlendFunc() == BlendFunc::Erase;
    auto dropped = [&](const DrawList::Op& op) {
        return isDraw(op) && ((op.tex && !holds(holding, op.tex)) || (erasing && op.blend == BlendFunc::Additive));
    };
    into.ops.erase(std::remove_if(into.ops.begin() + static_cast<long>(first), into.ops.end(), dropped),
                   into.ops.end());
    if (erasing)
        for (size_t i = first; i < into.ops.size(); ++i) into.ops[i].blend = BlendFunc::Erase;
}

void RenderTarget::drawNode(Node* n) {
    if (!n || n == this) return;
    holdTextures(n, held_);
    record(n, list_, held_);
}

void RenderTarget::warmUp(Node* n) {
    if (!n || n == this) return;
    holdTextures(n, warmHeld_);
    record(n, warm_, warmHeld_);
    auto& l = warmingUp();
    if (!warm_.ops.empty() && std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}

void RenderTarget::warmUpOne() {
    auto& l = warmingUp();
    Renderer* r = Engine::get().renderer();
    if (!r) return;
    for (size_t i = 0; i < l.size(); ++i) {
        RenderTarget* t = l[i];
        if (t->drawing_ || !picturesReady(t->warm_, 0)) continue;
        // The target's own drawings first (prepare, or its first draw), between other frames.
        const bool made = t->gpu_.tex && t->gpu_.done != kCleared && t->gpu_.done >= t->list_.ops.size();
        if ((!made || t->gpu_.madeInFrame == services::clock().frame) && t->gpuReady(*r)) continue;
        l.erase(l.begin() + static_cast<long>(i));
        // Where the target is drawn on the CPU there is nothing to ready.
        if (t->gpuReady(*r)) t->makeWarmUp(*r);
        t->warm_.ops.clear();
        t->warmHeld_.clear();
        return;
    }
}

// ---------------------------------------------------------------- on the CPU

bool RenderTarget::cpuReady() const {
    if (!cpu_.pixels) {
        cpu_.pixels = makeSurface(w_, h_);
        if (!cpu_.pixels) return false;
        cpu_.shown = std::make_shared<Texture>();
        cpu_.shown->file = "RenderTarget";
        cpu_.shown->width = w_;
        cpu_.shown->height = h_;
        cpu_.shown->surface = cpu_.pixels;
        cpu_.shown->changesInPlace = true;
        cpu_.done = kCleared;
    }
    if (!cpu_.canvas) cpu_.canvas = std::make_unique<Canvas>(cpu_.pixels, w_, h_);
    return cpu_.canvas->ok();
}

void RenderTarget::changed(int top, int bottom) const {
    top = std::max(0, top);
    bottom = std::min(h_, bottom);
    if (top >= bottom) return;
    if (cpu_.dirtyTop >= cpu_.dirtyBottom) {
        cpu_.dirtyTop = top;
        cpu_.dirtyBottom = bottom;
    } else {
        cpu_.dirtyTop = std::min(cpu_.dirtyTop, top);
        cpu_.dirtyBottom = std::max(cpu_.dirtyBottom, bottom);
    }
}

void RenderTarget::bringCpuUpToDate() const {
    if (!cpuReady()) return;
    if (cpu_.done == kCleared) {
        const Color4B c = clearColor_;
        SDL_FillRect(cpu_.pixels, nullptr, SDL_MapRGBA(cpu_.pixels->format, c.r, c.g, c.b, c.a));
        changed(0, h_);
        cpu_.contentKnown = false;
        cpu_.done = 0;
    }
    // Runs of erases, and runs of everything else, each drawn at once; clips go with the run they are in.
    const size_t n = list_.ops.size();
    size_t i = cpu_.done;
    while (i < n) {
        const bool erase = isErase(list_.ops[i]);
        size_t j = i + 1;
        while (j < n && (!isDraw(list_.ops[j]) || isErase(list_.ops[j]) == erase)) ++j;
        if (erase) cpuErase(i, j);
        else cpuDraw(i, j);
        i = j;
    }
    cpu_.done = n;
}

void RenderTarget::cpuDraw(size_t from, size_t to) const {
    const std::vector<Texture*> textures = texturesOf(list_, from, to);
    for (Texture* t : textures) t->keepPixels = true;  // its copies come and go: keep the pixels at hand
    replay(*cpu_.canvas->renderer, list_, from, to, {0, 0}, false);
    cpu_.canvas->flush();
    dropCopies(textures);
    int top = h_, bottom = 0;
    for (size_t i = from; i < to; ++i) {
        if (!isDraw(list_.ops[i])) continue;
        const SDL_Rect p = pixelsOf(list_.ops[i].bounds);
        if (p.w <= 0 || p.h <= 0) continue;
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y + p.h);
    }
    changed(top, bottom);
    cpu_.contentKnown = false;
}

void RenderTarget::cpuErase(size_t from, size_t to) const {
    // The erases' alpha into the mask, drawn as ordinary "over" blending onto transparent black. The mask covers
    // only the part of the target they can reach (a bite is a small picture on a large target), from its
    // top-left pixel; it is kept for the next erase, wholly transparent again, and made anew only when that one
    // reaches further.
    int x0 = w_, y0 = h_, x1 = 0, y1 = 0;
    for (size_t i = from; i < to; ++i) {
        if (!isDraw(list_.ops[i])) continue;
        const SDL_Rect p = pixelsOf(list_.ops[i].bounds);
        if (p.w <= 0 || p.h <= 0) continue;
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x + p.w), y1 = std::max(y1, p.y + p.h);
    }
    if (x0 >= x1 || y0 >= y1) return;
    const SDL_Rect area{x0, y0, x1 - x0, y1 - y0};
    auto& mask = cpu_.mask;
    if (!mask || mask->surface->w < area.w || mask->surface->h < area.h) {
        const int mw = std::max(area.w, mask ? mask->surface->w : 0);
        const int mh = std::max(area.h, mask ? mask->surface->h : 0);
        if (mask) {
            SDL_Surface* old = mask->surface;
            mask.reset();
            SDL_FreeSurface(old);
        }
        SDL_Surface* m = makeSurface(mw, mh);
        if (!m) return;
        mask = std::make_unique<Canvas>(m, mw, mh);
        if (!mask->ok()) {
            mask.reset();
            SDL_FreeSurface(m);
            return;
        }
    }
    // The mask's pixel (0, 0) is the target's pixel (area.x, area.y), rows counted down from the top.
    const Vec2 shift{-static_cast<float>(area.x), static_cast<float>(area.y + mask->surface->h - h_)};
    const std::vector<Texture*> textures = texturesOf(list_, from, to);
    for (Texture* t : textures) t->keepPixels = true;
    replay(*mask->renderer, list_, from, to, shift, true);
    mask->flush();
    dropCopies(textures);

    SDL_Surface* pixels = cpu_.pixels;
    SDL_LockSurface(pixels);
    SDL_LockSurface(mask->surface);
    int top = h_, bottom = 0;  // the rows erased from
    for (int y = area.y; y < area.y + area.h; ++y) {
        uint8_t* row = static_cast<uint8_t*>(pixels->pixels) + size_t(y) * size_t(pixels->pitch);
        const uint8_t* mrow =
            static_cast<const uint8_t*>(mask->surface->pixels) + size_t(y - area.y) * size_t(mask->surface->pitch);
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
    SDL_UnlockSurface(mask->surface);
    SDL_UnlockSurface(pixels);
    const SDL_Rect used{0, 0, area.w, area.h};
    SDL_FillRect(mask->surface, &used, 0);
    // Erasing never widens the visible box (it is kept as it was), but it ends a wholly opaque picture.
    if (cpu_.shown && cpu_.shown->opaque == 1 && bottom > top) cpu_.shown->opaque = 0;
    changed(top, bottom);
}

Color4B RenderTarget::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return {};
    bringCpuUpToDate();
    if (!cpu_.pixels) return {};
    const uint8_t* p = static_cast<const uint8_t*>(cpu_.pixels->pixels) + size_t(h_ - 1 - y) * size_t(cpu_.pixels->pitch) +
                       size_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void RenderTarget::drawFromCpu(Renderer& r, const Affine& world) {
    bringCpuUpToDate();
    if (!cpu_.shown) return;
    // Narrows what the screen draws of the target to the box of its pixels that are not transparent.
    if (!cpu_.contentKnown) {
        cpu_.shown->learnFrom(cpu_.pixels, true);
        cpu_.contentKnown = true;
    }
    if (cpu_.dirtyTop < cpu_.dirtyBottom) {
        r.refresh(cpu_.shown.get(), cpu_.dirtyTop, cpu_.dirtyBottom - cpu_.dirtyTop);
        cpu_.dirtyTop = cpu_.dirtyBottom = 0;
    }
    const Color4B c{color_.r, color_.g, color_.b, static_cast<uint8_t>(opacity_)};
    r.drawQuad(cpu_.shown.get(), world, Rect(0, 0, static_cast<float>(w_), static_cast<float>(h_)), {0, 0}, {1, 1},
               c, blend_);
}

// ---------------------------------------------------------------- on the GPU

void RenderTarget::dropGpu() {
    if (gpu_.tex && Renderer::isLive(gpu_.sdl, gpu_.generation)) Renderer::destroyTarget(gpu_.sdl, gpu_.tex);
    if (gpu_.shown) gpu_.shown->texture = nullptr;  // not the wrapper's to destroy
    gpu_ = {};
}

bool RenderTarget::gpuReady(Renderer& r) {
    SDL_Renderer* sdl = r.sdl();
    if (!sdl) return false;
    const uint64_t generation = r.generation();
    if (gpu_.tex && (gpu_.sdl != sdl || gpu_.generation != generation || gpu_.resets != targetResets.load()))
        dropGpu();
    if (gpu_.tex) return true;
    if (!canTry(sdl, generation)) return false;
    watchForResets();
    const uint64_t resets = targetResets.load();
    SDL_Texture* t = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w_, h_);
    // A renderer that has no composed blend modes refuses Erase: the CPU draws there.
    if (!t || SDL_SetTextureBlendMode(t, eraseMode()) != 0) {
        if (t) SDL_DestroyTexture(t);
        cpuOnly().emplace_back(sdl, generation);
        return false;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    auto shown = std::make_shared<Texture>();
    shown->file = "RenderTarget";
    shown->width = w_;
    shown->height = h_;
    shown->opaque = 0;  // drawn blended, whatever it holds
    gpu_ = {sdl, generation, t, kCleared, resets, shown};
    return true;
}

bool RenderTarget::makeOnGpu(Renderer& r) {
    const size_t n = list_.ops.size();
    if (gpu_.done != kCleared && gpu_.done >= n) return true;
    if (!r.beginOffscreen(gpu_.tex, w_, h_)) {
        cpuOnly().emplace_back(gpu_.sdl, gpu_.generation);  // the CPU draws there from now on
        dropGpu();
        return false;
    }
    if (gpu_.done == kCleared) {
        r.clear(clearColor_);
        gpu_.done = 0;
        gpu_.reachX0 = gpu_.reachY0 = gpu_.reachX1 = gpu_.reachY1 = 0;
    }
    replay(r, list_, gpu_.done, n, {0, 0}, false);
    r.endOffscreen();
    gpu_.madeInFrame = services::clock().frame;
    // Drawn, the pictures know where their visible pixels are: the box the drawings reached is narrowed to them.
    for (size_t i = gpu_.done; i < n; ++i) {
        const DrawList::Op& op = list_.ops[i];
        if (!isDraw(op) || op.blend == BlendFunc::Erase) continue;
        const SDL_Rect p = pixelsOf(visiblePart(op));
        if (p.w <= 0 || p.h <= 0) continue;
        if (gpu_.reachX1 <= gpu_.reachX0 || gpu_.reachY1 <= gpu_.reachY0) {
            gpu_.reachX0 = p.x, gpu_.reachY0 = p.y, gpu_.reachX1 = p.x + p.w, gpu_.reachY1 = p.y + p.h;
        } else {
            gpu_.reachX0 = std::min(gpu_.reachX0, p.x), gpu_.reachY0 = std::min(gpu_.reachY0, p.y);
            gpu_.reachX1 = std::max(gpu_.reachX1, p.x + p.w), gpu_.reachY1 = std::max(gpu_.reachY1, p.y + p.h);
        }
    }
    gpu_.done = n;
    return true;
}

namespace {
constexpr int kScratchSize = 4;

// A small target texture for warm-ups, one for the renderer now in use (the ones of renderers gone went with
// them).
SDL_Texture* scratchTarget(SDL_Renderer* sdl, uint64_t generation) {
    static SDL_Renderer* madeFor = nullptr;
    static uint64_t madeIn = 0;
    static SDL_Texture* scratch = nullptr;
    if (scratch && madeFor == sdl && madeIn == generation && Renderer::isLive(sdl, generation)) return scratch;
    if (scratch && Renderer::isLive(madeFor, madeIn)) SDL_DestroyTexture(scratch);
    scratch = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kScratchSize, kScratchSize);
    madeFor = sdl, madeIn = generation;
    return scratch;
}
}  // namespace

void RenderTarget::makeWarmUp(Renderer& r) {
    SDL_Texture* scratch = scratchTarget(gpu_.sdl, gpu_.generation);
    if (scratch && r.beginOffscreen(scratch, kScratchSize, kScratchSize)) {
        // Each drawing moved onto the scratch's pixels, where the renderer does not pass it by.
        DrawList one;
        for (const DrawList::Op& op : warm_.ops) {
            if (!isDraw(op)) continue;
            one.ops.assign(1, op);
            replay(r, one, 0, 1, {-op.bounds.minX(), -op.bounds.minY()}, false);
        }
        r.endOffscreen();
    }
}

bool RenderTarget::drawFromGpu(Renderer& r, const Affine& world) {
    if (!gpuReady(r) || !makeOnGpu(r)) return false;
    Texture& shown = *gpu_.shown;
    shown.texture = gpu_.tex;
    // What the screen needs to draw of it: all of it after an opaque clear, else the box its drawings reached.
    if (clearColor_.a != 0) {
        shown.contentX = shown.contentY = 0, shown.contentW = w_, shown.contentH = h_;
    } else {
        shown.contentX = gpu_.reachX0, shown.contentY = gpu_.reachY0;
        shown.contentW = std::max(0, gpu_.reachX1 - gpu_.reachX0);
        shown.contentH = std::max(0, gpu_.reachY1 - gpu_.reachY0);
    }
    const Color4B c{color_.r, color_.g, color_.b, static_cast<uint8_t>(opacity_)};
    r.drawQuad(&shown, world, Rect(0, 0, static_cast<float>(w_), static_cast<float>(h_)), {0, 0}, {1, 1}, c, blend_);
    return true;
}

void RenderTarget::drawSelf(Renderer& r, const Affine& world) {
    // Inside another target's drawing the picture is not drawn: its drawings are its own.
    if (r.recording()) return;
    lastDrawGpu_ = drawFromGpu(r, world);
    if (!lastDrawGpu_) drawFromCpu(r, world);
}

}  // namespace eng
