// What the leaf services (the trace, textures, audio, particles, widgets, the ads stand-in) need from the
// running game, without the whole engine: the design size, the game clock, the asset folder, the trace and the
// texture cache. The engine advances the clock and sets the folder; everything here lives for the whole run.
#pragma once

#include <cstdint>
#include <string>

#include "Geometry.h"  // the design size

namespace eng {

class Trace;
class TextureCache;

namespace services {

// Game time of the current frame (seconds), the frame's number and the frame interval.
struct GameClock {
    double time = 0;
    uint64_t frame = 0;
    double interval = 1.0 / 60.0;
};
GameClock& clock();

// The asset pack's folder ("assets" until the host sets it) and a file's path in it.
struct AssetFolder {
    std::string dir = "assets";
    std::string path(const std::string& file) const;
};
AssetFolder& assets();

Trace& trace();
TextureCache& textures();

}  // namespace services
}  // namespace eng
