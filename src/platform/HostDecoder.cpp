// The background decoder: the pictures a scene asks for decoded on a worker thread and handed to the texture
// cache (with their GPU copies) in the time the frame loop has left over; in the browser the rest of the pack
// is decoded ahead too, within a budget. In a window, sounds are decoded when first
// played (a few milliseconds each) and let go with the scene that played them; in the browser they are decoded
// ahead too, after the pictures.
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>

#include "Audio.h"
#include "Engine.h"
#include "HostParts.h"
#include "RenderTarget.h"
#include "Renderer.h"
#include "Texture.h"

namespace eng::host {

void Prefetch::start(const std::string& dir) {
#ifdef __EMSCRIPTEN__
    // The browser decodes the whole pack ahead: its pictures, then its short sounds.
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = it->path().filename().string(), ext = it->path().extension().string();
        if (ext == ".png") images_.push_back(name);
        // Long files are music, streamed rather than decoded whole.
        else if ((ext == ".mp3" || ext == ".wav" || ext == ".ogg") && it->file_size(ec) < 512 * 1024)
            sounds_.push_back(name);
    }
    std::sort(images_.begin(), images_.end());
    std::sort(sounds_.begin(), sounds_.end());
    if (images_.empty()) return;
#else
    // A window decodes only what the scenes ask for: the pack is not even listed.
    if (dir.empty()) return;
#endif
    dir_ = dir;
#ifdef __EMSCRIPTEN__
    IMG_Init(IMG_INIT_PNG);  // once, here, rather than lazily on two threads at once
    // step() takes what the browser decodes, or decodes on the main thread.
    browserDecodes_ = browser::startDecoder();
    if (browserDecodes_) Engine::get().textures().onUndecoded = [this](const std::string& file) { want(file); };
    return;
#endif
    Engine::get().textures().onUndecoded = [this](const std::string& file) { want(file); };
    setPixelsFreer([this](SDL_Surface* pixels) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            toFree_.push_back(pixels);
        }
        wake_.notify_all();
    });
    worker_ = std::thread([this] {
        // Once, here, rather than lazily on two threads at once (the helpers start with the first frame, long
        // after); here and not on the main thread, as this loads the picture library (ImageLibrary.cpp).
        IMG_Init(IMG_INIT_PNG);
        decodeAll();
        SDL_TLSCleanup();  // what SDL keeps for this thread (its error message) goes with it
    });
}

void Prefetch::want(const std::string& file, bool hold) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
#ifndef __EMSCRIPTEN__
        if (!asked_.insert(file).second) return;  // asked ahead (the first scene's), and not taken yet
#endif
        wanted_.push_back(file);
        // A scene being made asks for all of its pictures at once: they wait for the frame loop to say which
        // come first (followFade), unless no scene change follows (step).
        if (hold) holding_ = true;
    }
    wake_.notify_all();
#ifdef __EMSCRIPTEN__
    // Sent at once: the browser decodes it while this frame goes on.
    imagesDone_ = false;
    if (browserDecodes_) sendToBrowser();
#endif
}

void Prefetch::stop() {
    if (worker_.joinable()) {
        Engine::get().textures().onUndecoded = nullptr;
        setPixelsFreer(nullptr);
    }
#ifdef __EMSCRIPTEN__
    if (browserDecodes_) Engine::get().textures().onUndecoded = nullptr;
    browserDecodes_ = false;
    browser::stopDecoder();
    inFlight_.clear();
    askedInFlight_ = 0;
#endif
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    for (Decoded& d : ready_) SDL_FreeSurface(d.pixels);
    ready_.clear();
    for (SDL_Surface* pixels : toFree_) SDL_FreeSurface(pixels);
    toFree_.clear();
    asked_.clear();
}

bool Prefetch::step(Renderer& r) {
    auto& engine = Engine::get();
#ifdef __EMSCRIPTEN__
    // In slices of the frame's spare time: taking (or decoding) a picture is one step, making its GPU copy the
    // next.
    if (!uploads_.empty()) {
        if (auto tex = engine.textures().get(uploads_.front())) r.prepare(tex.get());
        uploads_.pop_front();
        return true;
    }
    if (browserDecodes_ && !browser::decoderRunning()) {
        // The worker failed: the pictures still in flight come back as failed, the rest are decoded here.
        browserDecodes_ = false;
        engine.textures().onUndecoded = nullptr;
    }
    if (browserDecodes_) sendToBrowser();
    if (!inFlight_.empty() && takeFromBrowser(false)) return true;
    while (!decodeHere_.empty()) {
        // The browser could not decode these: decoded here as without the worker (a broken file is left for
        // the game's own load to report).
        const std::string name = std::move(decodeHere_.front());
        decodeHere_.pop_front();
        if (!engine.textures().hasPixels(name) && decodeOnThisThread(name)) return true;
    }
    while (!imagesDone_ && !browserDecodes_) {
        std::string name;
        if (!wanted_.empty()) {
            name = std::move(wanted_.front());
            wanted_.pop_front();
        } else if (nextImage_ >= images_.size() || decoded_ > kWebBudget) {
            imagesDone_ = inFlight_.empty();
            break;
        } else {
            name = images_[nextImage_++];
        }
        if (engine.textures().hasPixels(name)) continue;  // the game has it already
        if (decodeOnThisThread(name)) return true;
    }
    if (browserDecodes_)
        imagesDone_ = inFlight_.empty() && wanted_.empty() && (nextImage_ >= images_.size() || decoded_ > kWebBudget);
    // The sounds are decoded ahead on this thread too, after the pictures (not in the frames of the first scenes,
    // which take the pictures the browser sends back): a first play in the browser would decode on the frame.
    if (!imagesDone_) return false;
    if (nextSound_ < sounds_.size()) {
        engine.audio().preloadEffect(sounds_[nextSound_++]);
        return true;
    }
    return false;
#endif
    // Pictures asked for outside a scene change are decoded as they come.
    if (!engine.getOutgoingScene()) holdBack(false, {});
    Decoded item;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!ready_.empty()) {
            item = std::move(ready_.front());
            ready_.pop_front();
            asked_.erase(item.file);
        } else if (!worker_.joinable()) {
            imagesDone_ = true;  // (with a worker, pictures a scene asks for keep coming until the end)
        }
    }
    if (item.pixels) {
        wake_.notify_all();
        engine.textures().adopt(item.file, item.pixels, &item.alpha);
        if (auto tex = engine.textures().get(item.file)) r.prepare(tex.get());
        return true;
    }
    return false;
}

#ifdef __EMSCRIPTEN__
void Prefetch::sendToBrowser() {
    auto& textures = Engine::get().textures();
    for (;;) {
        std::string name;
        bool asked = false;
        if (!wanted_.empty()) {
            name = std::move(wanted_.front());
            wanted_.pop_front();
            asked = true;
        } else if (inFlight_.size() < kAhead && nextImage_ < images_.size() && decoded_ <= kWebBudget) {
            name = images_[nextImage_++];
        } else {
            return;
        }
        if (textures.hasPixels(name)) continue;  // the game has it already
        const int request = nextRequest_++;
        if (!browser::decode(request, dir_ + "/" + name, asked)) {
            // The worker has just failed: this picture is decoded here, with the rest.
            if (asked) wanted_.push_front(std::move(name));
            else --nextImage_;
            return;
        }
        inFlight_.emplace(request, std::make_pair(std::move(name), asked));
        if (asked) ++askedInFlight_;
    }
}

void Prefetch::add(const std::vector<std::string>& files) {
    if (dir_.empty()) return;  // no decoding ahead (a pack without pictures)
    for (const std::string& name : files) {
        const std::string ext = std::filesystem::path(name).extension().string();
        std::error_code ec;
        if (ext == ".png") images_.push_back(name);
        else if ((ext == ".mp3" || ext == ".wav" || ext == ".ogg") &&
                 std::filesystem::file_size(dir_ + "/" + name, ec) < 512 * 1024 && !ec)
            sounds_.push_back(name);
    }
    imagesDone_ = false;
}

void Prefetch::takeAsked() {
    while (askedInFlight_ > 0 && takeFromBrowser(true)) {
    }
}

bool Prefetch::takeFromBrowser(bool askedOnly) {
    int request = 0, w = 0, h = 0;
    if (!browser::takeDecoded(request, w, h, askedOnly)) return false;
    const bool fits = w > 0 && h > 0 && uint32_t(w) <= kMaxPictureSide && uint32_t(h) <= kMaxPictureSide &&
                      uint64_t(w) * uint64_t(h) <= kMaxPicturePixels;
    SDL_Surface* rgba = fits ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32) : nullptr;
    if (!browser::finishDecoded(rgba ? rgba->pixels : nullptr, rgba ? rgba->pitch : 0) && rgba) {
        SDL_FreeSurface(rgba);
        rgba = nullptr;
    }
    auto it = inFlight_.find(request);
    if (it == inFlight_.end()) {  // not ours (cannot happen): let it go
        if (rgba) SDL_FreeSurface(rgba);
        return true;
    }
    std::string name = std::move(it->second.first);
    if (it->second.second) --askedInFlight_;
    inFlight_.erase(it);
    // The browser decodes whatever the file holds: its pixels are taken only for a file that passes the
    // game's own check, at the size that check found (else it is decoded here, and fails there).
    int cw = 0, ch = 0;
    if (rgba && (!checkPngFile(dir_ + "/" + name, cw, ch) || cw != rgba->w || ch != rgba->h)) {
        SDL_FreeSurface(rgba);
        rgba = nullptr;
    }
    if (!rgba) {
        decodeHere_.push_back(std::move(name));
        return true;
    }
    decoded_ += static_cast<size_t>(rgba->pitch) * static_cast<size_t>(rgba->h);
    Engine::get().textures().adopt(name, rgba);
    uploads_.push_back(std::move(name));
    return true;
}

bool Prefetch::decodeOnThisThread(const std::string& name) {
    SDL_Surface* rgba = decodeRgba(dir_ + "/" + name);
    if (!rgba) return false;  // the game's own load reports it
    decoded_ += static_cast<size_t>(rgba->pitch) * static_cast<size_t>(rgba->h);
    Engine::get().textures().adopt(name, rgba);
    uploads_.push_back(name);
    return true;
}
#endif

void Prefetch::decodeAskedWhileAny() {
    for (;;) {
        std::string name;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (wanted_.empty() || stopping_) return;
            name = std::move(wanted_.front());
            wanted_.pop_front();
            ++decodingAsked_;
        }
        SDL_Surface* rgba = decodeRgba(dir_ + "/" + name);
        const AlphaScan alpha = scanAlpha(rgba);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            handOver(std::move(name), rgba, alpha);
            --decodingAsked_;
        }
        wake_.notify_all();
    }
}

void Prefetch::takeAskedNow(Renderer& r) {
    if (!worker_.joinable()) return;
    holdBack(false, {});  // no scene change to wait for: the worker helps with all of them
    // This thread and the worker take their share too; each helper thread that cannot be started is one fewer.
    // The pictures asked for before the window opened are usually decoded by now: then no helper is started,
    // as starting and joining them would only delay the first frame.
    size_t waiting = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        waiting = wanted_.size();
    }
    const size_t most = std::clamp(std::thread::hardware_concurrency(), 2u, 4u) - 1;
    const size_t helpers = std::min(waiting > 0 ? waiting - 1 : 0, most);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < helpers; ++i) {
        try {
            threads.emplace_back([this] {
                decodeAskedWhileAny();
                SDL_TLSCleanup();
            });
        } catch (const std::system_error&) {
            break;
        }
    }
    decodeAskedWhileAny();
    for (std::thread& t : threads) t.join();
    size_t count = 0;
    {
        // Until the worker has finished the asked picture it may be decoding.
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [&] { return stopping_ || decodingAsked_ == 0; });
        count = ready_.size();
    }
    for (size_t i = 0; i < count && step(r); ++i) {
    }
}

void Prefetch::decodeAll() {
    for (;;) {
        std::string name;
        std::vector<SDL_Surface*> freeing;
        {
            // A few pictures ready at most: the frame loop takes them as it has time. Only what a scene has asked
            // for: a picture decoded ahead of its scene would hold its memory (and its GPU copy) from then on,
            // and a scene asks for its pictures a fade before it shows them. The pixels let go are freed first.
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] {
                return stopping_ || !toFree_.empty() || (ready_.size() < 4 && nextAllowed() != wanted_.end());
            });
            if (stopping_) break;
            freeing.swap(toFree_);
            if (freeing.empty()) {
                const auto next = nextAllowed();
                name = std::move(*next);
                wanted_.erase(next);
                ++decodingAsked_;
            }
        }
        if (!freeing.empty()) {
            for (SDL_Surface* pixels : freeing) SDL_FreeSurface(pixels);
            continue;
        }
        SDL_Surface* rgba = decodeRgba(dir_ + "/" + name);
        const AlphaScan alpha = scanAlpha(rgba);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            handOver(std::move(name), rgba, alpha);
            --decodingAsked_;
        }
        wake_.notify_all();
    }
}

void Prefetch::holdBack(bool on, std::vector<std::string> first) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (holding_ == on && first_ == first) return;
        holding_ = on;
        first_ = std::move(first);
    }
    wake_.notify_all();
}

std::deque<std::string>::iterator Prefetch::nextAllowed() {
    if (!holding_) return wanted_.begin();
    return std::find_if(wanted_.begin(), wanted_.end(), [&](const std::string& name) {
        return std::find(first_.begin(), first_.end(), name) != first_.end();
    });
}

namespace {
// How far around the design area a picture counts as near the screen: what slides in during a fade.
constexpr float kNearMargin = 256;
}  // namespace

bool Prefetch::followFade(Renderer&) {
    auto& engine = Engine::get();
    const Scene* out = engine.getOutgoingScene();
    const Scene* in = engine.getRunningScene();
    bool dropped = false;
    fadeBegan_ = false;
    auto hold = [&](bool on, std::vector<std::string> first) { holdBack(on, std::move(first)); };
    if (!out || !worker_.joinable()) {
        fadeOut_ = fadeIn_ = nullptr;
        hold(false, {});
        return false;
    }
    const float progress = engine.fadeProgress();
    const bool fresh = out != fadeOut_ || in != fadeIn_ || progress < fadeSeen_;
    fadeOut_ = out, fadeIn_ = in, fadeSeen_ = progress;
    if (fresh) pastMidpoint_ = false;
    fadeBegan_ = fresh;
    std::vector<std::shared_ptr<Texture>> incoming;
    std::vector<RenderTarget*> incomingTargets;
    Engine::picturesOf(in, nullptr, incoming, &incomingTargets);
    auto usedByIncoming = [&](const std::shared_ptr<Texture>& t) {
        return std::find(incoming.begin(), incoming.end(), t) != incoming.end();
    };
    const Size d = engine.getDesignResolution();
    const Rect near(-kNearMargin, -kNearMargin, d.width + 2 * kNearMargin, d.height + 2 * kNearMargin);
    if (engine.outgoingShown()) {
        if (fresh) {
            // What the leaving scene keeps far from the screen will not be seen again.
            std::vector<std::shared_ptr<Texture>> all, shown;
            Engine::picturesOf(out, nullptr, all);
            Engine::picturesOf(out, &near, shown);
            for (const auto& t : all)
                if (t->texture && !usedByIncoming(t) && std::find(shown.begin(), shown.end(), t) == shown.end()) {
                    Renderer::dropCopy(t.get());
                    dropped = true;
                }
        }
        // Until then only what the incoming scene has near the screen is decoded (and what the leaving scene,
        // still playing, may yet show): the leaving scene's copies are still alive beside them.
        std::vector<std::shared_ptr<Texture>> nearIn;
        Engine::picturesOf(in, &near, nearIn);
        Engine::picturesOf(out, &near, nearIn);
        std::vector<std::string> first;
        for (const auto& t : nearIn) first.push_back(t->file);
        hold(true, std::move(first));
        // Its render targets are drawn as their pictures come, between frames, before it is first shown; not
        // right after the frame that made the scene, which has the leaving scene's pictures to let go.
        if (!fresh)
            for (RenderTarget* rt : incomingTargets) rt->prepare();
        return dropped;
    }
    if (!pastMidpoint_) {
        pastMidpoint_ = true;
        std::vector<std::shared_ptr<Texture>> all;
        std::vector<RenderTarget*> targets;
        Engine::picturesOf(out, nullptr, all, &targets);
        for (const auto& t : all)
            if ((t->texture || t->surface) && !usedByIncoming(t)) {
                Renderer::dropCopy(t.get());
                dropped = true;
            }
        for (RenderTarget* rt : targets)
            if (std::find(incomingTargets.begin(), incomingTargets.end(), rt) == incomingTargets.end()) {
                rt->releaseGpuCopy();
                dropped = true;
            }
    }
    hold(false, {});
    return dropped;
}

void Prefetch::handOver(std::string name, SDL_Surface* rgba, const AlphaScan& alpha) {
    if (rgba) ready_.push_back({std::move(name), rgba, alpha});  // else left to the game's own load to report
    else asked_.erase(name);
}

}  // namespace eng::host
