#include "app/SceneRegistry.h"

namespace tavolette {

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

}  // namespace tavolette
