/*
 * Maps scene names to factories and opens scenes by name, falling back to the dish list when one
 * cannot be made.
 */
#include "app/SceneRegistry.h"

#include "Engine.h"
#include "Trace.h"

namespace tavolette {

// Built on first use, so registrars in other source files find it ready whatever order static
// initialisation takes.
std::map<std::string, SceneFactory>& sceneRegistry() {
    static std::map<std::string, SceneFactory> registry;
    return registry;
}

eng::ScenePtr makeScene(const std::string& name) {
    auto it = sceneRegistry().find(name);
    if (it == sceneRegistry().end()) return nullptr;
    return it->second();
}

bool sceneExists(const std::string& name) { return sceneRegistry().count(name) != 0; }

bool replaceSceneWith(const std::string& name, float fade) {
    auto& engine = eng::Engine::get();
    if (auto next = makeScene(name)) {
        engine.replaceScene(next, fade);
        return true;
    }
    engine.trace().event("scene.missing", {{"scene", name}});
    // Without this test a missing LevelScreen would be tried twice.
    if (name != "LevelScreen")
        if (auto list = makeScene("LevelScreen")) engine.replaceScene(list, fade);
    return false;
}

}  // namespace tavolette
