// Particle effects from ".plist" descriptions: an XML property list (<plist><dict>...</dict></plist>) of
// keys defined in ParticleEffect.cpp's header comment. A missing or broken description gives an effect that
// emits nothing and an "asset.missing" trace event.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Node.h"

namespace eng {

// A parsed description; the defaults apply to keys the file leaves out.
struct ParticleDescription {
    std::string texture;
    int maxParticles = 100;
    float duration = -1;  // seconds; -1 = forever
    float rate = 10;      // particles per second
    float life = 1, lifeVar = 0;
    float angle = 90, angleVar = 0;  // degrees, 0 = right, 90 = up
    float speed = 0, speedVar = 0;
    float gravityX = 0, gravityY = 0;
    float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
    float spreadX = 0, spreadY = 0;
    float startSize = 16, startSizeVar = 0, endSize = -1, endSizeVar = 0;  // endSize -1 = as at the start
    float spinStart = 0, spinStartVar = 0, spinEnd = 0, spinEndVar = 0;    // degrees
    float startColor[4] = {1, 1, 1, 1}, startColorVar[4] = {0, 0, 0, 0};
    float endColor[4] = {1, 1, 1, 0}, endColorVar[4] = {0, 0, 0, 0};
    bool additive = false;
    bool relative = false;  // positionType "relative"; otherwise "free"
    // Reads a description file; false (and the description unchanged) when missing or broken.
    bool load(const std::string& path);
    bool parse(const char* xml, size_t length);
};
struct Vertex;
struct Texture;

class ParticleEffect : public Node {
public:
    static std::shared_ptr<ParticleEffect> create(const std::string& plistFile);
    ParticleEffect();
    ~ParticleEffect() override;
    void resetSystem();  // restart: clear and emit from the beginning
    void stopSystem();   // stop emitting; live particles finish
    bool isActive() const;
    int particleCount() const;
    const std::string& getFile() const { return file_; }

    void drawSelf(Renderer& r, const Affine& world) override;
    void onEnter() override;
    const char* typeName() const override { return "ParticleEffect"; }
    std::string imageName() const override { return file_; }
    void dumpExtra(nlohmann::json& out) const override;  // "active", "particles"

    // The loaded description, or null when the file was missing or broken (the effect then emits nothing).
    const ParticleDescription* description() const { return desc_.get(); }
    Texture* texture() const { return texture_.get(); }

private:
    void update(float dt);
    void emitOne();
    float random01();  // uniform in [0, 1)
    float randomSigned() { return random01() * 2 - 1; }
    struct Particle;
    std::string file_;
    std::unique_ptr<ParticleDescription> desc_;
    std::shared_ptr<Texture> texture_;
    std::vector<Particle> particles_;
    std::vector<Vertex> verts_;  // reused every frame
    double elapsed_ = 0, emitAccumulator_ = 0;
    bool active_ = false;
    uint32_t rng_ = 1;
};

}  // namespace eng
