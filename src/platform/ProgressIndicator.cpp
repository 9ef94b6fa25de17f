// The progress indicator: shows the part of its sprite's image that the percentage uncovers.
#include "ProgressIndicator.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "Renderer.h"
#include "Texture.h"

namespace eng {

namespace {

// One axis of a bar: the visible length for the fraction p, centred on the midpoint and kept inside 0..1.
void barSpan(float mid, float rate, float p, float& start, float& length) {
    length = std::clamp(rate * p + (1 - rate), 0.0f, 1.0f);
    start = std::clamp(mid - length / 2, 0.0f, 1.0f - length);
}

Color4B tint(Color3B a, Color3B b, int opacityA, int opacityB) {
    return {static_cast<uint8_t>(a.r * b.r / 255), static_cast<uint8_t>(a.g * b.g / 255),
            static_cast<uint8_t>(a.b * b.b / 255), static_cast<uint8_t>(opacityA * opacityB / 255)};
}

}  // namespace

std::shared_ptr<ProgressIndicator> ProgressIndicator::create(const SpritePtr& sprite) {
    return std::make_shared<ProgressIndicator>(sprite);
}

ProgressIndicator::ProgressIndicator(const SpritePtr& sprite) : sprite_(sprite ? sprite : Sprite::create()) {
    anchor_ = {0.5f, 0.5f};
    contentSize_ = sprite_->getContentSize();
}

void ProgressIndicator::setPercentage(float p) {
    if (std::isnan(p)) p = 0;
    percentage_ = std::clamp(p, 0.0f, 100.0f);
}

Rect ProgressIndicator::visibleFraction() const {
    const float p = percentage_ / 100.0f;
    if (type_ == Type::Radial) {
        // The sweep uncovers the whole image box once it has begun; the drawing cuts the pie itself.
        return p > 0 ? Rect(0, 0, 1, 1) : Rect(0, 0, 0, 0);
    }
    float x, w, y, h;
    barSpan(midpoint_.x, rate_.x, p, x, w);
    barSpan(midpoint_.y, rate_.y, p, y, h);
    return {x, y, w, h};
}

std::string ProgressIndicator::imageName() const { return sprite_->getTextureName(); }

void ProgressIndicator::dumpExtra(nlohmann::json& out) const {
    Node::dumpExtra(out);
    out["percentage"] = percentage_;
}

void ProgressIndicator::drawSelf(Renderer& r, const Affine& world) {
    Texture* tex = sprite_->getTexture().get();
    if (!tex) return;
    // The image may have been changed on the sprite after creation.
    const Size size = sprite_->getContentSize();
    if (!(size == contentSize_)) contentSize_ = size;
    const Color4B color = tint(color_, sprite_->getColor(), opacity_, sprite_->getOpacity());
    const BlendFunc blend = blend_ != BlendFunc::Normal ? blend_ : sprite_->getBlendFunc();

    if (type_ == Type::Bar) {
        const Rect f = visibleFraction();
        if (f.size.width <= 0 || f.size.height <= 0) return;
        const Rect local(f.minX() * size.width, f.minY() * size.height, f.size.width * size.width,
                         f.size.height * size.height);
        // Texture v runs down from the image's top, the fraction's y runs up.
        r.drawQuad(tex, world, local, {f.minX(), 1 - f.maxY()}, {f.maxX(), 1 - f.minY()}, color, blend);
        return;
    }

    // Radial: a clockwise sweep from twelve o'clock around the midpoint, drawn as a fan of triangles.
    const float p = percentage_ / 100.0f;
    if (p <= 0) return;
    if (p >= 1) {
        r.drawQuad(tex, world, Rect(0, 0, size.width, size.height), {0, 0}, {1, 1}, color, blend);
        return;
    }
    const Vec2 c{std::clamp(midpoint_.x, 0.0f, 1.0f), std::clamp(midpoint_.y, 0.0f, 1.0f)};
    // A point on the border of the unit box in the direction of the angle (clockwise from up).
    auto border = [&](float angle) {
        const float dx = std::sin(angle), dy = std::cos(angle);
        float t = 1e9f;
        if (dx > 1e-6f) t = std::min(t, (1 - c.x) / dx);
        if (dx < -1e-6f) t = std::min(t, -c.x / dx);
        if (dy > 1e-6f) t = std::min(t, (1 - c.y) / dy);
        if (dy < -1e-6f) t = std::min(t, -c.y / dy);
        return Vec2{c.x + dx * t, c.y + dy * t};
    };
    auto vertex = [&](Vec2 n) {
        return Vertex{world.apply({n.x * size.width, n.y * size.height}), {n.x, 1 - n.y}, color};
    };
    // Between two corners the border is one straight edge, so a fan through the corners is exact.
    const float twoPi = 2 * static_cast<float>(M_PI);
    const float sweep = p * twoPi;
    float angles[6];
    int count = 0;
    angles[count++] = 0;
    for (Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{1, 1}}) {
        float a = std::atan2(corner.x - c.x, corner.y - c.y);
        if (a < 0) a += twoPi;
        if (a > 0 && a < sweep) {
            int j = count++;  // kept in order as they come
            for (; j > 1 && angles[j - 1] > a; --j) angles[j] = angles[j - 1];
            angles[j] = a;
        }
    }
    angles[count++] = sweep;
    std::vector<Vertex> verts;
    verts.reserve(static_cast<size_t>(count) * 3);
    for (int i = 1; i < count; ++i) {
        verts.push_back(vertex(c));
        verts.push_back(vertex(border(angles[i - 1])));
        verts.push_back(vertex(border(angles[i])));
    }
    r.drawTriangles(tex, verts, blend);
}

}  // namespace eng
