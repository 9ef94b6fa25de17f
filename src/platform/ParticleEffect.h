// Particle effects from ".plist" descriptions: an XML property list (<plist><dict>...</dict></plist>) of
// keys defined in ParticleEffect.cpp's header comment. A missing or broken description gives an effect that
// emits nothing and an "asset.missing" trace event.
#pragma once

#include <string>
#include <vector>

#include "Node.h"

namespace eng {

struct ParticleDescription;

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

private:
    void update(float dt);
    struct Particle;
    std::string file_;
    std::unique_ptr<ParticleDescription> desc_;
    std::vector<Particle> particles_;
    double elapsed_ = 0, emitAccumulator_ = 0;
    bool active_ = false;
};

}  // namespace eng
