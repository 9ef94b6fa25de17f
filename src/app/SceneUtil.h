// Small helpers every scene uses.
#pragma once

#include <memory>
#include <string>

#include "Action.h"
#include "Audio.h"
#include "Engine.h"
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

// Sound effects at pitch 1.0, pan 0, gain 1.0.
inline unsigned playEffect(const std::string& file, bool loop = false) {
    return eng::Engine::get().audio().playEffect(file, loop);
}
inline void stopAllEffects() { eng::Engine::get().audio().stopAllEffects(); }

}  // namespace tavolette
