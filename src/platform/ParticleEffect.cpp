// Particle effects.
//
// A description is an XML property list with one dictionary of key / value pairs:
//
//   <plist version="1.0"><dict>
//     <key>texture</key><string>particle_star.png</string>
//     <key>maxParticles</key><integer>120</integer>
//     ...
//   </dict></plist>
//
// Values are <real>, <integer>, <string>, <true/>, <false/> or an <array> of <real>. The keys (unknown keys are
// ignored, missing ones take the default in brackets):
//
//   texture                 string   image asset file name drawn for every particle (none: nothing is drawn)
//   maxParticles            integer  most particles alive at once [100]
//   duration                real     seconds of emitting; -1 = forever [-1]
//   rate                    real     particles emitted per second, at most 100000 [10]
//   life, lifeVar           real     seconds a particle lives, +- variation [1, 0]
//   angle, angleVar         real     direction of emission in degrees, 0 = right, 90 = up [90, 0]
//   speed, speedVar         real     emission speed in design units per second [0, 0]
//   gravityX, gravityY      real     constant acceleration, units/s² [0, 0]
//   radialAccel(Var)        real     acceleration away from the emission centre (negative: towards) [0]
//   tangentialAccel(Var)    real     acceleration at right angles to that, counter-clockwise [0]
//   spreadX, spreadY        real     half-extents of the emission area around the node's position [0, 0]
//   startSize(Var)          real     particle edge length at birth, units [16, 0]
//   endSize(Var)            real     edge length at death; -1 = same as at birth [-1, 0]
//   spinStart(Var), spinEnd(Var)  real  rotation at birth and death, degrees clockwise [0]
//   startColor(Var), endColor(Var)  array of 4 real  r g b a in 0..1 [1 1 1 1 / 0; 1 1 1 0 / 0]
//   additive                true/false  additive blending instead of normal [false]
//   positionType            string   "relative": particles move with the node; "free": they stay where they
//                                    were emitted, in the parent's space ["free"]
//
// Every "Var" is a symmetric random variation: value + var * r with r uniform in -1..1. Numbers beyond
// +-1e6 are taken as +-1e6.
//
// The effect is placed, scaled, rotated and hidden like a sprite; it starts emitting when it is created and
// simulates once it is part of the running scene. All particles are drawn in one batch of triangles.
#include "ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include <nlohmann/json.hpp>
#include <tinyxml2.h>

#include "Renderer.h"
#include "Services.h"
#include "Texture.h"
#include "Trace.h"

namespace eng {

namespace {

constexpr int kParticleCap = 10000;  // refuses absurd maxParticles values
// Every number is bounded where it is read, so a damaged file cannot make the simulation overflow (to
// infinity or NaN) or spin: magnitudes up to a million, and at most this many particles a second.
constexpr float kMaxMagnitude = 1e6f;
constexpr float kMaxRate = 1e5f;

bool readNumber(const tinyxml2::XMLElement* v, float& out) {
    if (!v) return false;
    const char* name = v->Name();
    if (std::strcmp(name, "real") != 0 && std::strcmp(name, "integer") != 0) return false;
    const char* text = v->GetText();
    if (!text) return false;
    char* end = nullptr;
    const double d = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r')) ++end;
    if (end == text || (end && *end) || !std::isfinite(d)) return false;
    out = static_cast<float>(std::clamp(d, double(-kMaxMagnitude), double(kMaxMagnitude)));
    return true;
}

bool readColor(const tinyxml2::XMLElement* v, float out[4]) {
    if (!v || std::strcmp(v->Name(), "array") != 0) return false;
    float c[4];
    int n = 0;
    for (auto* e = v->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (n == 4 || !readNumber(e, c[n])) return false;
        ++n;
    }
    if (n != 4) return false;
    for (int i = 0; i < 4; ++i) out[i] = std::clamp(c[i], 0.0f, 1.0f);
    return true;
}

uint32_t nextSeed() {
    static uint32_t counter = 0;
    return 0x9E3779B9u * ++counter | 1u;
}

uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

bool ParticleDescription::parse(const char* xml, size_t length) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml, length) != tinyxml2::XML_SUCCESS) return false;
    const auto* plist = doc.FirstChildElement("plist");
    const auto* dict = plist ? plist->FirstChildElement("dict") : nullptr;
    if (!dict) return false;

    ParticleDescription d;
    struct NumberKey {
        const char* key;
        float ParticleDescription::*field;
    };
    static const NumberKey numbers[] = {
        {"duration", &ParticleDescription::duration},
        {"rate", &ParticleDescription::rate},
        {"life", &ParticleDescription::life},
        {"lifeVar", &ParticleDescription::lifeVar},
        {"angle", &ParticleDescription::angle},
        {"angleVar", &ParticleDescription::angleVar},
        {"speed", &ParticleDescription::speed},
        {"speedVar", &ParticleDescription::speedVar},
        {"gravityX", &ParticleDescription::gravityX},
        {"gravityY", &ParticleDescription::gravityY},
        {"radialAccel", &ParticleDescription::radialAccel},
        {"radialAccelVar", &ParticleDescription::radialAccelVar},
        {"tangentialAccel", &ParticleDescription::tangentialAccel},
        {"tangentialAccelVar", &ParticleDescription::tangentialAccelVar},
        {"spreadX", &ParticleDescription::spreadX},
        {"spreadY", &ParticleDescription::spreadY},
        {"startSize", &ParticleDescription::startSize},
        {"startSizeVar", &ParticleDescription::startSizeVar},
        {"endSize", &ParticleDescription::endSize},
        {"endSizeVar", &ParticleDescription::endSizeVar},
        {"spinStart", &ParticleDescription::spinStart},
        {"spinStartVar", &ParticleDescription::spinStartVar},
        {"spinEnd", &ParticleDescription::spinEnd},
        {"spinEndVar", &ParticleDescription::spinEndVar},
    };
    struct ColorKey {
        const char* key;
        float (ParticleDescription::*field)[4];
    };
    static const ColorKey colors[] = {
        {"startColor", &ParticleDescription::startColor},
        {"startColorVar", &ParticleDescription::startColorVar},
        {"endColor", &ParticleDescription::endColor},
        {"endColorVar", &ParticleDescription::endColorVar},
    };

    for (const auto* k = dict->FirstChildElement(); k; k = k->NextSiblingElement()) {
        if (std::strcmp(k->Name(), "key") != 0) return false;
        const char* key = k->GetText() ? k->GetText() : "";
        const auto* v = k->NextSiblingElement();
        if (!v) return false;
        k = v;  // the loop steps past the value
        const char* type = v->Name();
        bool ok = true, known = false;
        for (const auto& n : numbers)
            if (std::strcmp(key, n.key) == 0) known = true, ok = readNumber(v, d.*(n.field));
        for (const auto& c : colors)
            if (std::strcmp(key, c.key) == 0) known = true, ok = readColor(v, d.*(c.field));
        if (known) {
            if (!ok) return false;
            if (std::strcmp(key, "rate") == 0) d.rate = std::clamp(d.rate, 0.0f, kMaxRate);
            continue;
        }
        if (std::strcmp(key, "maxParticles") == 0) {
            float f = 0;
            if (!readNumber(v, f)) return false;
            d.maxParticles = static_cast<int>(std::clamp(f, 0.0f, static_cast<float>(kParticleCap)));
        } else if (std::strcmp(key, "texture") == 0) {
            if (std::strcmp(type, "string") != 0) return false;
            d.texture = v->GetText() ? v->GetText() : "";
        } else if (std::strcmp(key, "additive") == 0) {
            if (std::strcmp(type, "true") == 0) d.additive = true;
            else if (std::strcmp(type, "false") == 0) d.additive = false;
            else return false;
        } else if (std::strcmp(key, "positionType") == 0) {
            if (std::strcmp(type, "string") != 0) return false;
            const std::string t = v->GetText() ? v->GetText() : "";
            if (t == "relative") d.relative = true;
            else if (t == "free") d.relative = false;
            else return false;
        }
    }
    *this = d;
    return true;
}

bool ParticleDescription::load(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    // Effects are made again and again from a few files (crumbs at every bite): what the same text parsed to
    // is kept.
    static std::map<std::string, ParticleDescription> parsed;  // by the file's text; the main thread's
    if (auto it = parsed.find(text); it != parsed.end()) {
        *this = it->second;
        return true;
    }
    if (!parse(text.data(), text.size())) return false;
    if (parsed.size() >= 64) parsed.clear();
    parsed.emplace(std::move(text), *this);
    return true;
}

struct ParticleEffect::Particle {
    Vec2 pos;     // relative: in the node's space; free: offset from origin, in the node's units
    Vec2 origin;  // free: the node's origin in the parent's space when the particle was emitted
    Vec2 vel;
    float radial, tangential;
    float color[4], dColor[4];
    float size, dSize, rot, dRot;
    float life;
};

std::shared_ptr<ParticleEffect> ParticleEffect::create(const std::string& plistFile) {
    auto e = std::make_shared<ParticleEffect>();
    e->file_ = plistFile;
    auto d = std::make_unique<ParticleDescription>();
    if (plistFile.empty() || !d->load(services::assets().path(plistFile))) {
        services::trace().event("asset.missing", {{"file", plistFile}});
        return e;
    }
    e->desc_ = std::move(d);
    const auto& desc = *e->desc_;
    if (!desc.texture.empty()) e->texture_ = services::textures().get(desc.texture);
    e->particles_.reserve(desc.maxParticles);
    e->verts_.reserve(static_cast<size_t>(desc.maxParticles) * 6);
    e->active_ = true;
    return e;
}

ParticleEffect::ParticleEffect() : rng_(nextSeed()) { anchor_ = {0.5f, 0.5f}; }

ParticleEffect::~ParticleEffect() = default;

float ParticleEffect::random01() {
    // xorshift32: each effect has its own sequence, so effects never disturb the game's random numbers.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleEffect::resetSystem() {
    particles_.clear();
    elapsed_ = 0;
    emitAccumulator_ = 0;
    active_ = desc_ != nullptr;
}

void ParticleEffect::stopSystem() {
    active_ = false;
    emitAccumulator_ = 0;
}

bool ParticleEffect::isActive() const { return active_; }

int ParticleEffect::particleCount() const { return static_cast<int>(particles_.size()); }

void ParticleEffect::onEnter() {
    Node::onEnter();
    schedule([this](float dt) { update(dt); }, 0, "particles");
}

void ParticleEffect::emitOne() {
    const ParticleDescription& d = *desc_;
    Particle p{};
    p.pos = {d.spreadX * randomSigned(), d.spreadY * randomSigned()};
    p.origin = nodeToParentTransform().apply({0, 0});
    const float a = (d.angle + d.angleVar * randomSigned()) * static_cast<float>(M_PI) / 180.0f;
    const float speed = d.speed + d.speedVar * randomSigned();
    p.vel = {std::cos(a) * speed, std::sin(a) * speed};
    p.radial = d.radialAccel + d.radialAccelVar * randomSigned();
    p.tangential = d.tangentialAccel + d.tangentialAccelVar * randomSigned();
    p.life = std::max(0.001f, d.life + d.lifeVar * randomSigned());
    const float inv = 1.0f / p.life;
    for (int i = 0; i < 4; ++i) {
        const float s = std::clamp(d.startColor[i] + d.startColorVar[i] * randomSigned(), 0.0f, 1.0f);
        const float e = std::clamp(d.endColor[i] + d.endColorVar[i] * randomSigned(), 0.0f, 1.0f);
        p.color[i] = s;
        p.dColor[i] = (e - s) * inv;
    }
    p.size = std::max(0.0f, d.startSize + d.startSizeVar * randomSigned());
    const float endSize = d.endSize == -1 ? p.size : std::max(0.0f, d.endSize + d.endSizeVar * randomSigned());
    p.dSize = (endSize - p.size) * inv;
    p.rot = d.spinStart + d.spinStartVar * randomSigned();
    p.dRot = (d.spinEnd + d.spinEndVar * randomSigned() - p.rot) * inv;
    particles_.push_back(p);
}

void ParticleEffect::update(float dt) {
    if (!desc_ || dt <= 0) return;
    const ParticleDescription& d = *desc_;

    // Age and move the living particles; the dead are swapped out.
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.life -= dt;
        if (p.life <= 0) {
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        Vec2 radial{};
        const float len = p.pos.length();
        if (len > 1e-4f) radial = p.pos * (1.0f / len);
        const Vec2 tangent{-radial.y, radial.x};
        const Vec2 acc = radial * p.radial + tangent * p.tangential + Vec2{d.gravityX, d.gravityY};
        p.vel = p.vel + acc * dt;
        p.pos = p.pos + p.vel * dt;
        for (int c = 0; c < 4; ++c) p.color[c] = std::clamp(p.color[c] + p.dColor[c] * dt, 0.0f, 1.0f);
        p.size = std::max(0.0f, p.size + p.dSize * dt);
        p.rot += p.dRot * dt;
        ++i;
    }

    if (!active_) return;
    // Whole particles due this frame; those beyond the room left are dropped, not queued.
    emitAccumulator_ += static_cast<double>(d.rate) * dt;
    const double due = std::floor(emitAccumulator_);
    emitAccumulator_ -= due;
    const size_t room = particles_.size() < size_t(d.maxParticles) ? size_t(d.maxParticles) - particles_.size() : 0;
    for (size_t n = static_cast<size_t>(std::min(due, double(room))); n > 0; --n) emitOne();
    elapsed_ += dt;
    if (d.duration >= 0 && elapsed_ >= d.duration) stopSystem();
}

void ParticleEffect::drawSelf(Renderer& r, const Affine& world) {
    if (!desc_ || !texture_ || particles_.empty()) return;
    const ParticleDescription& d = *desc_;
    const Affine toParent = nodeToParentTransform();
    const Vec2 originNow = toParent.apply({0, 0});
    const Affine parentWorld = world * toParent.inverse();
    const float opacity = opacity_ / 255.0f;
    const float tint[3] = {color_.r / 255.0f, color_.g / 255.0f, color_.b / 255.0f};

    verts_.clear();
    for (const Particle& p : particles_) {
        if (p.size <= 0) continue;
        // Free particles stay where they were emitted: shift them by how far the node has moved since.
        Vec2 shift{};
        if (!d.relative) {
            const Vec2 delta = p.origin - originNow;
            shift = {parentWorld.a * delta.x + parentWorld.c * delta.y, parentWorld.b * delta.x + parentWorld.d * delta.y};
        }
        const float h = p.size / 2;
        const float rad = p.rot * static_cast<float>(M_PI) / 180.0f;
        const float cs = std::cos(rad) * h, sn = std::sin(rad) * h;
        // Clockwise rotation on screen with y up: (x, y) -> (x cos + y sin, -x sin + y cos).
        auto corner = [&](float sx, float sy) {
            const Vec2 local{p.pos.x + sx * cs + sy * sn, p.pos.y - sx * sn + sy * cs};
            return world.apply(local) + shift;
        };
        const Color4B c{toByte(p.color[0] * tint[0]), toByte(p.color[1] * tint[1]), toByte(p.color[2] * tint[2]),
                        toByte(p.color[3] * opacity)};
        const Vertex bl{corner(-1, -1), {0, 1}, c}, br{corner(1, -1), {1, 1}, c};
        const Vertex tr{corner(1, 1), {1, 0}, c}, tl{corner(-1, 1), {0, 0}, c};
        verts_.push_back(bl);
        verts_.push_back(br);
        verts_.push_back(tr);
        verts_.push_back(bl);
        verts_.push_back(tr);
        verts_.push_back(tl);
    }
    if (verts_.empty()) return;
    r.drawTriangles(texture_.get(), verts_, d.additive ? BlendFunc::Additive : blend_);
}

void ParticleEffect::dumpExtra(nlohmann::json& out) const {
    Node::dumpExtra(out);
    out["active"] = active_;
    out["particles"] = particleCount();
}

}  // namespace eng
