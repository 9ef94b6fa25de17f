// The strip of thumbnails inside a sliding panel ("grid.png"): a horizontal scroll view 447 x 100 at local
// (28, 30) of the panel, with bounce and no scroll bar, whose inner container is one cell per thumbnail wide
// and 15 units more at either end. Thumbnail 1 stands at the container's right end, half a cell and 15 units
// in; each next one a cell further left, so the last one is half a cell and 15 units in from the left end:
// scrolled to either end, the strip shows its end cell whole. The decoration panels (160- or 120-wide cells, eight items) and the juice's fruit list (120-wide
// cells, six fruits) are all this strip.
#pragma once

#include <memory>
#include <string>

#include "Geometry.h"
#include "Widgets.h"

namespace tavolette {

struct ThumbnailStrip {
    static constexpr eng::Size kViewSize{447, 100};
    static constexpr eng::Vec2 kPlaceInPanel{28, 30};

    eng::Size cell{160, 90};
    int cells = 8;

    static constexpr float kEndMargin = 15;

    float innerWidth() const { return cell.width * static_cast<float>(cells) + 2 * kEndMargin; }
    // Home of thumbnail n (1-based) in the inner container.
    eng::Vec2 cellPosition(int n) const {
        return {innerWidth() - cell.width / 2 - kEndMargin - cell.width * static_cast<float>(n - 1), cell.height / 2};
    }
    // Makes the scroll view under its automation name and adds it to the panel at z-order `z`.
    std::shared_ptr<eng::ScrollView> create(eng::Node* panel, const std::string& name, int z = 4) const;
};

}  // namespace tavolette
