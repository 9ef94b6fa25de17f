// The SDL event pump: quit, lifecycle and window events, the mouse as finger 0, touch fingers as 1, 2, ...,
// the back key and F11 for full screen, turned into the engine's input and the app's handlers.
#include "Engine.h"
#include "HostParts.h"
#include "Renderer.h"

namespace eng::host {

void EventPump::background() {
    if (inBackground_) return;
    inBackground_ = true;
    if (recorder) recorder->background();
    app_.onBackground();
}

void EventPump::foreground() {
    if (!inBackground_) return;
    inBackground_ = false;
    if (recorder) recorder->foreground();
    app_.onForeground();
}

void EventPump::poll(Renderer& r) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, r);
}

void EventPump::queue(InputEvent::Kind kind, int id, Vec2 p) {
    // Input while the app is away would all arrive at once on its return: it is dropped instead.
    if (inBackground_ || !Engine::get().isLoopRunning()) return;
    if (recorder) recorder->input({kind, id, p});
    Engine::get().queueInput({kind, id, p});
}

int EventPump::fingerId(SDL_FingerID f, bool create) {
    auto it = fingers_.find(f);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    int id = 1;
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (auto& [k, v] : fingers_)
            if (v == id) taken = true;
        if (!taken) break;
    }
    fingers_[f] = id;
    return id;
}

void EventPump::handle(const SDL_Event& e, Renderer& r) {
    switch (e.type) {
        case SDL_QUIT: quitRequested = true; break;
        case SDL_APP_WILLENTERBACKGROUND: background(); break;
        case SDL_APP_DIDENTERFOREGROUND: foreground(); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED: background(); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN: foreground(); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: w_.fitView(r); break;
                default: break;
            }
            break;
        // The mouse is finger 0; SDL's mouse events made up from touches are ignored (the fingers come too).
        // A touch that starts on a band beside the game's picture means nothing; one that starts on the picture
        // and strays onto a band moves along the picture's edge and ends there.
        case SDL_MOUSEBUTTONDOWN: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            bool inside = false;
            const Vec2 p = w_.toDesign(e.button.x, e.button.y, &inside);
            if (!inside) break;
            mouseDown_ = true;
            queue(InputEvent::TouchDown, 0, p);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            queue(InputEvent::TouchMove, 0, w_.toDesign(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            queue(InputEvent::TouchUp, 0, w_.toDesign(e.button.x, e.button.y));
            break;
        case SDL_FINGERDOWN: {
            bool inside = false;
            const Vec2 p = w_.normalizedToDesign(e.tfinger.x, e.tfinger.y, &inside);
            if (inside) queue(InputEvent::TouchDown, fingerId(e.tfinger.fingerId, true), p);
            break;
        }
        case SDL_FINGERMOTION: {
            const int id = fingerId(e.tfinger.fingerId, false);
            if (id > 0) queue(InputEvent::TouchMove, id, w_.normalizedToDesign(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERUP: {
            const int id = fingerId(e.tfinger.fingerId, false);
            if (id <= 0) break;
            fingers_.erase(e.tfinger.fingerId);
            queue(InputEvent::TouchUp, id, w_.normalizedToDesign(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                queue(InputEvent::KeyDown, KEY_BACK, {});
            else if (e.key.keysym.sym == SDLK_F11 && w_.window) {
                const bool full = SDL_GetWindowFlags(w_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(w_.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            }
            break;
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                queue(InputEvent::KeyUp, KEY_BACK, {});
            break;
        default: break;
    }
}

}  // namespace eng::host
