// A progress indicator over a sprite: draws only the visible part of the sprite's image.
// Bar type: along each axis the visible fraction is rate*p + (1 - rate) with p = percentage / 100; the
// visible span of that length is centred on the midpoint and kept inside the image. So midpoint (0, 0) with
// rate (1, 0) grows from the left edge; midpoint (0, 0) with rate (0, 1) keeps the bottom edge.
#pragma once

#include "Node.h"

namespace eng {

class ProgressIndicator : public Node {
public:
    enum class Type { Radial, Bar };
    static std::shared_ptr<ProgressIndicator> create(const SpritePtr& sprite);
    explicit ProgressIndicator(const SpritePtr& sprite);
    void setType(Type t) { type_ = t; }
    Type getType() const { return type_; }
    void setMidpoint(Vec2 m) { midpoint_ = m; }
    Vec2 getMidpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 r) { rate_ = r; }
    Vec2 getBarChangeRate() const { return rate_; }
    void setPercentage(float p);  // clamped to 0..100
    float getPercentage() const { return percentage_; }
    Sprite* getSprite() const { return sprite_.get(); }
    // The visible part in the image's normalised space (0..1, y up), for drawing and for tests.
    Rect visibleFraction() const;

    void drawSelf(Renderer& r, const Affine& world) override;
    const char* typeName() const override { return "ProgressIndicator"; }
    std::string imageName() const override;
    void dumpExtra(nlohmann::json& out) const override;  // "percentage"

private:
    SpritePtr sprite_;
    Type type_ = Type::Radial;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
    float percentage_ = 0;
};

}  // namespace eng
