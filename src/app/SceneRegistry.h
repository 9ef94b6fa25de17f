// Scene factories by class name, so the loading screen, the automation's --start option and tests can make
// any scene. Each scene registers itself from its own source file:
//     TAVOLETTE_REGISTER_SCENE(Juice_S1)
#pragma once

#include <functional>
#include <map>
#include <string>

#include "Node.h"

namespace tavolette {
using SceneFactory = std::function<eng::ScenePtr()>;
std::map<std::string, SceneFactory>& sceneRegistry();
// Creates a new scene by class name; null when no such scene exists (or its init failed).
eng::ScenePtr makeScene(const std::string& name);
bool sceneExists(const std::string& name);
// Replaces the running scene with a new instance of `name` behind a fade of `fade` seconds. A name that is not
// registered (or a scene whose init fails) is an error: it is traced as "scene.missing" {scene} and the child is
// taken to the dish list instead, so no button is ever a dead end. Returns whether `name` itself opened.
bool replaceSceneWith(const std::string& name, float fade);
struct SceneRegistrar {
    SceneRegistrar(const std::string& name, SceneFactory f) { sceneRegistry()[name] = std::move(f); }
};
}  // namespace tavolette

#define TAVOLETTE_REGISTER_SCENE(Class) \
    static ::tavolette::SceneRegistrar registrar_##Class(#Class, [] { return eng::ScenePtr(Class::createScene()); });
