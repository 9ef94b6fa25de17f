// Screenshots read back for checks: a PNG of any size seen as a grid of design-space cells, so that a window's
// picture (its own size) and a headless one (the design size) can be set side by side.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Geometry.h"

namespace tavolette::test {

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;  // rows top-down
    bool ok() const { return w > 0 && h > 0; }

    static Picture load(const std::string& file) {
        Picture p;
        SDL_Surface* s = IMG_Load(file.c_str());
        if (!s) return p;
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (!c) return p;
        p.w = c->w;
        p.h = c->h;
        p.rgba.resize(size_t(p.w) * p.h * 4);
        for (int y = 0; y < p.h; ++y)
            std::copy_n(static_cast<const uint8_t*>(c->pixels) + y * c->pitch, p.w * 4, p.rgba.data() + y * p.w * 4);
        SDL_FreeSurface(c);
        return p;
    }

    // The mean colour of a design-space rectangle (origin bottom left, 768 x 1024 across the whole picture).
    std::array<double, 3> mean(const eng::Rect& r) const {
        const double sx = w / double(eng::kDesignWidth), sy = h / double(eng::kDesignHeight);
        const int x0 = std::clamp(int(std::floor(r.minX() * sx)), 0, w), x1 = std::clamp(int(std::ceil(r.maxX() * sx)), 0, w);
        const int y0 = std::clamp(int(std::floor((eng::kDesignHeight - r.maxY()) * sy)), 0, h);
        const int y1 = std::clamp(int(std::ceil((eng::kDesignHeight - r.minY()) * sy)), 0, h);
        std::array<double, 3> sum{};
        long n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n)
                for (int c = 0; c < 3; ++c) sum[c] += rgba[(size_t(y) * w + x) * 4 + c];
        if (n > 0)
            for (double& v : sum) v /= double(n);
        return sum;
    }
};

// Design-space cells of `cell` units, each with its mean colour.
struct CellDifference {
    double worst = 0;  // the largest channel difference of one cell's means
    eng::Rect where;   // that cell
    int over = 0;      // cells whose difference exceeds the threshold asked for
};

inline double channelDistance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

// Compares two pictures cell by cell inside `area` (design space).
inline CellDifference compareCells(const Picture& a, const Picture& b, double threshold, float cell = 32,
                                   eng::Rect area = {0, 0, eng::kDesignWidth, eng::kDesignHeight}) {
    CellDifference d;
    for (float y = area.minY(); y + cell <= area.maxY() + 0.01f; y += cell)
        for (float x = area.minX(); x + cell <= area.maxX() + 0.01f; x += cell) {
            const eng::Rect r(x, y, cell, cell);
            const double dist = channelDistance(a.mean(r), b.mean(r));
            if (dist > threshold) ++d.over;
            if (dist > d.worst) {
                d.worst = dist;
                d.where = r;
            }
        }
    return d;
}

}  // namespace tavolette::test
