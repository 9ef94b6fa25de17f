// Small helpers every scene uses.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Action.h"
#include "Audio.h"
#include "Engine.h"
#include "Input.h"
#include "Node.h"

namespace tavolette {

// create(): allocates the scene, runs init; null when init fails.
template <class T>
std::shared_ptr<T> createScene() {
    auto s = std::make_shared<T>();
    if (!s->init()) return nullptr;
    return s;
}

// Gives a node its automation name and returns it: named(sprite, "knife"), named(b, "fruitButtons", 3).
template <class N>
std::shared_ptr<N> named(std::shared_ptr<N> n, const std::string& name) {
    n->setName(name);
    return n;
}
template <class N>
std::shared_ptr<N> named(std::shared_ptr<N> n, const std::string& name, int index) {
    n->setName(name + "[" + std::to_string(index) + "]");
    return n;
}
template <class N>
std::shared_ptr<N> named(std::shared_ptr<N> n, const std::string& name, int i, int j) {
    n->setName(name + "[" + std::to_string(i) + "][" + std::to_string(j) + "]");
    return n;
}

// Wires a screen's touch handlers (one by one: began, moved, ended) and its key handler to the screen itself.
template <class S>
void listenToTouchesAndKeys(S* screen) {
    auto touches = eng::TouchListenerOneByOne::create();
    touches->onTouchBegan = [screen](eng::Touch* t, eng::Event* e) { return screen->onTouchBegan(t, e); };
    touches->onTouchMoved = [screen](eng::Touch* t, eng::Event* e) { screen->onTouchMoved(t, e); };
    touches->onTouchEnded = [screen](eng::Touch* t, eng::Event* e) { screen->onTouchEnded(t, e); };
    screen->addEventListener(touches);
    auto keys = eng::KeyListener::create();
    keys->onKeyReleased = [screen](int code, eng::Event* e) { screen->onKeyReleased(code, e); };
    screen->addEventListener(keys);
}

// The press bounce every button shares: 0.8 x (scaleX, scaleY) in 0.1 s, back in 0.1 s, then `then`.
inline eng::ActionPtr pressBounceAction(float scaleX, float scaleY, std::function<void()> then) {
    return eng::act::sequence({eng::act::scaleTo(0.1f, 0.8f * scaleX, 0.8f * scaleY),
                               eng::act::scaleTo(0.1f, scaleX, scaleY), eng::act::callBack(std::move(then))});
}

// A sprite scaled (scaleX, scaleY), placed, and added to the parent under its automation name.
inline eng::SpritePtr addScaledSprite(eng::Node* parent, const std::string& file, const std::string& name,
                                      eng::Vec2 position, int z, float scaleX, float scaleY) {
    auto sprite = named(eng::Sprite::create(file), name);
    sprite->setScale(scaleX, scaleY);
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

// A sprite placed in its parent's own space (unscaled) under its automation name.
inline eng::SpritePtr addChildSprite(eng::Node* parent, const std::string& file, const std::string& name,
                                     eng::Vec2 position, int z = 0) {
    auto sprite = named(eng::Sprite::create(file), name);
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

// Runs `then` on `node`'s clock after `seconds` (it stops with the node).
inline void delayThen(eng::Node* node, float seconds, std::function<void()> then) {
    node->runAction(eng::act::sequence({eng::act::delay(seconds), eng::act::callBack(std::move(then))}));
}

// The forever pulse of waiting buttons: to `factor` x (scaleX, scaleY) in `half` s, back in `half` s.
inline eng::ActionPtr pulseForever(float scaleX, float scaleY, float factor = 0.9f, float half = 1.0f) {
    return eng::act::repeatForever(eng::act::sequence(
        {eng::act::scaleTo(half, factor * scaleX, factor * scaleY), eng::act::scaleTo(half, scaleX, scaleY)}));
}

// Sound effects at pitch 1.0, pan 0, gain 1.0.
inline unsigned playEffect(const std::string& file, bool loop = false) {
    return eng::Engine::get().audio().playEffect(file, loop);
}
inline void stopAllEffects() { eng::Engine::get().audio().stopAllEffects(); }

// A scene the child leaves by home or back goes quiet and still: its effects stop, and none of its running
// actions can start a loop again while it fades out.
inline void silenceScene(eng::Node* scene) {
    if (!scene) return;
    std::function<void(eng::Node*)> still = [&still](eng::Node* n) {
        n->stopAllActions();
        for (const auto& c : n->getChildren()) still(c.get());
    };
    still(scene);
    stopAllEffects();
}

}  // namespace tavolette
