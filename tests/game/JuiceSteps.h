// Steps of the juice dish that several tests take on the way to what they check.
#pragma once

#include "Harness.h"

namespace tavolette::test {

// On Juice_S2 once the jug and the bowl have come in: fruit in, water in, lid on, jug on the mixer; the mixer
// button is ready.
inline void upToTheMixer(Game& g) {
    g.dragNode("bowl", "jug", 0.3);
    g.run(2.3);
    g.dragNode("waterJug", "jug", 0.3);
    g.run(2.5);
    g.dragNode("jug", "mixerDropZone", 0.3);
    g.run(0.4);
}

}  // namespace tavolette::test
