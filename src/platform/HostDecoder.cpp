// The background decoder: the pack's pictures decoded ahead on a worker thread and handed to the texture cache
// (with their GPU copies) in the time the frame loop has left over. Sounds are decoded when first played (a few
// milliseconds each) and let go with the scene that played them.
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>

#include "Engine.h"
#include "HostParts.h"
#include "Renderer.h"

namespace eng::host {

void Prefetch::start(const std::string& dir) {
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = it->path().filename().string(), ext = it->path().extension().string();
        if (ext == ".png") images_.push_back(name);
    }
    std::sort(images_.begin(), images_.end());
    if (images_.empty()) return;
    IMG_Init(IMG_INIT_PNG);  // once, here, rather than lazily on two threads at once
    dir_ = dir;
#ifdef __EMSCRIPTEN__
    return;  // step() decodes on the main thread
#endif
    Engine::get().textures().onUndecoded = [this](const std::string& file) { want(file); };
    worker_ = std::thread([this] { decodeAll(); });
}

void Prefetch::want(const std::string& file) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        wanted_.push_back(file);
    }
    wake_.notify_all();
}

void Prefetch::stop() {
    if (worker_.joinable()) Engine::get().textures().onUndecoded = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    for (auto& [file, surface] : ready_) SDL_FreeSurface(surface);
    ready_.clear();
}

bool Prefetch::step(Renderer& r) {
    auto& engine = Engine::get();
#ifdef __EMSCRIPTEN__
    // On this thread, in slices of the frame's spare time: decoding a picture is one step, making its GPU
    // copy the next.
    if (!uploadNext_.empty()) {
        if (auto tex = engine.textures().get(uploadNext_)) r.prepare(tex.get());
        uploadNext_.clear();
        return true;
    }
    while (!imagesDone_) {
        if (nextImage_ >= images_.size() || decoded_ > kWebBudget) {
            imagesDone_ = true;
            break;
        }
        const std::string& name = images_[nextImage_++];
        if (engine.textures().hasPixels(name)) continue;  // the game has it already
        SDL_Surface* rgba = IMG_Load((dir_ + "/" + name).c_str());
        if (rgba && rgba->format->format != SDL_PIXELFORMAT_RGBA32) {
            SDL_Surface* converted = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(rgba);
            rgba = converted;
        }
        if (!rgba) continue;  // the game's own load reports it
        decoded_ += static_cast<size_t>(rgba->pitch) * static_cast<size_t>(rgba->h);
        engine.textures().adopt(name, rgba);
        uploadNext_ = name;
        return true;
    }
#endif
    std::pair<std::string, SDL_Surface*> item{std::string(), nullptr};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!ready_.empty()) {
            item = std::move(ready_.front());
            ready_.pop_front();
        } else if (images_.empty()) {
            imagesDone_ = true;  // (with a worker, pictures a scene asks for keep coming until the end)
        }
    }
    if (item.second) {
        wake_.notify_all();
        engine.textures().adopt(item.first, item.second);
        if (auto tex = engine.textures().get(item.first)) r.prepare(tex.get());
        return true;
    }
    return false;
}

void Prefetch::decodeAll() {
    size_t decoded = 0, next = 0;
    std::vector<std::string> done;  // decoded ahead already (sorted)
    for (;;) {
        std::string name;
        bool asked = false;
        {
            // A few pictures ready at most: the frame loop takes them as it has time. Then what a scene has asked
            // for, then the rest of the pack while the budget lasts; then wait for the next scene.
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] {
                return stopping_ ||
                       (ready_.size() < 4 && (!wanted_.empty() || (next < images_.size() && decoded <= kBudget)));
            });
            if (stopping_) break;
            if (!wanted_.empty()) {
                name = std::move(wanted_.front());
                wanted_.pop_front();
                asked = true;
            } else {
                name = images_[next++];
                if (next == images_.size() || decoded > kBudget) finished_ = true;
            }
        }
        if (!asked && std::binary_search(done.begin(), done.end(), name)) continue;
        SDL_Surface* rgba = nullptr;
        if (SDL_Surface* loaded = IMG_Load((dir_ + "/" + name).c_str())) {
            rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
        if (!rgba) continue;  // the game's own load reports it
        if (!asked) decoded += static_cast<size_t>(rgba->pitch) * static_cast<size_t>(rgba->h);
        done.insert(std::upper_bound(done.begin(), done.end(), name), name);
        std::lock_guard<std::mutex> lock(mutex_);
        ready_.emplace_back(name, rgba);
    }
}

}  // namespace eng::host
