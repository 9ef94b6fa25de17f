#include "Services.h"

#include "Texture.h"
#include "Trace.h"

namespace eng::services {

// Never destroyed, like the engine: nodes, textures and sounds may still be released by static objects at exit.
GameClock& clock() {
    static GameClock* c = new GameClock();
    return *c;
}

AssetFolder& assets() {
    static AssetFolder* a = new AssetFolder();
    return *a;
}

std::string AssetFolder::path(const std::string& file) const {
    if (dir.empty()) return file;
    return dir + "/" + file;
}

Trace& trace() {
    static Trace* t = new Trace();
    return *t;
}

TextureCache& textures() {
    static TextureCache* t = new TextureCache();
    return *t;
}

}  // namespace eng::services
