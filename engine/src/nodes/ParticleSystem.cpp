/*
 * Emits and moves particles described by a plist and draws each as a textured square. load() must
 * succeed before the system is used, since it sets the particle limit, the rate and the ranges
 * that emit() picks from. After onEnter(), update() runs each frame: it emits what is due, then
 * ages and moves all living particles, and draw() turns them into quads. Positions are relative to
 * the node, so moving the node moves living particles too.
 */
#include "eng/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "eng/AssetCatalog.h"
#include "eng/Plist.h"
#include "eng/Random.h"
#include "eng/Renderer.h"

namespace eng {

namespace {

// Bounds that keep the arithmetic of any plist finite.
constexpr float kMaxMagnitude = 100000;
constexpr float kMaxLife = 10000;

float bounded(const PlistValue& d, std::string_view key, float def, float lo = -kMaxMagnitude,
              float hi = kMaxMagnitude) {
    return std::clamp(d.getFloat(key, def), lo, hi);
}

ParticleSystem::Color4F readColor(const PlistValue& d, std::string_view prefix) {
    std::string key(prefix);
    size_t base = key.size();
    auto part = [&](const char* name) {
        // Cutting back to the prefix lets one buffer serve all four keys: "startColorRed" shrinks
        // to "startColor", then becomes "startColorGreen".
        key.resize(base);
        key += name;
        return bounded(d, key, 1, 0, 1);
    };
    return {part("Red"), part("Green"), part("Blue"), part("Alpha")};
}

// 0-1 to 0-255; anything not above 0 (NaN included) is 0.
uint8_t toByte(float v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    // Adding 0.5 rounds to nearest, as the cast truncates: 0.5 gives 127.5 + 0.5 = 128.
    return static_cast<uint8_t>(v * 255 + 0.5f);
}

// A random factor from -1 to 1; multiplied by a variance it gives the offset from the base value.
float spread() {
    return static_cast<float>(Random::get().nextMinus1To1());
}

} // namespace

Ptr<ParticleSystem> ParticleSystem::create(std::string_view plist) {
    std::optional<PlistValue> dict = PlistValue::parseFile(plist);
    if (!dict) return nullptr;
    return createWithDictionary(*dict, plist);
}

Ptr<ParticleSystem> ParticleSystem::createWithDictionary(const PlistValue& dict, std::string_view plist) {
    if (!dict.isDict()) return nullptr;
    Ptr<ParticleSystem> p = makeRef<ParticleSystem>();
    if (!p->init() || !p->load(dict, plist)) return nullptr;
    return p;
}

bool ParticleSystem::load(const PlistValue& d, std::string_view plist) {
    // A limit of zero or less ends up as 0, and then loading fails.
    maxParticles_ = std::clamp(d.getInt("maxParticles", 0), 0, kMaxParticles);
    if (maxParticles_ == 0) return false;
    textureName_ = AssetCatalog::getInstance().pictureBeside(plist, d.getString("textureFileName"));
    if (!textureName_.empty()) texture_ = AssetCatalog::getInstance().getTexture(textureName_);
    duration_ = bounded(d, "duration", -1);
    life_ = bounded(d, "particleLifespan", 1, 0, kMaxLife);
    lifeVar_ = bounded(d, "particleLifespanVariance", 0, 0, kMaxLife);
    startColor_ = readColor(d, "startColor");
    endColor_ = readColor(d, "finishColor");
    startSize_ = bounded(d, "startParticleSize", 0, 0, kMaxMagnitude);
    startSizeVar_ = bounded(d, "startParticleSizeVariance", 0, 0, kMaxMagnitude);
    // -1 keeps the start size.
    float end = bounded(d, "finishParticleSize", -1);
    // Any negative value counts, not just -1. The unvaried start size is taken, so a particle born
    // larger or smaller still drifts towards it over its life.
    endSize_ = end < 0 ? startSize_ : end;
    speed_ = bounded(d, "speed", 0);
    speedVar_ = bounded(d, "speedVariance", 0);
    angle_ = bounded(d, "angle", 0);
    angleVar_ = bounded(d, "angleVariance", 0);
    gravity_ = Vec2(bounded(d, "gravityx", 0), bounded(d, "gravityy", 0));
    positionVar_ = Vec2(bounded(d, "sourcePositionVariancex", 0), bounded(d, "sourcePositionVariancey", 0));
    // GL_ONE as the destination factor is additive blending.
    if (d.getInt("blendFuncDestination", 771) == 1) setBlendMode(BlendMode::Additive);
    // This rate fills the system in one average lifetime: 100 particles living 2 seconds give 50 a
    // second. With no lifespan the limit itself is the rate, which avoids dividing by zero.
    emissionRate_ = life_ > 0 ? static_cast<float>(maxParticles_) / life_ : static_cast<float>(maxParticles_);
    particles_.reserve(static_cast<size_t>(maxParticles_));
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::resetSystem() {
    // Clearing a vector keeps its capacity, so the space reserved in load() still serves emit().
    particles_.clear();
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
}

void ParticleSystem::emit() {
    Particle p;
    p.life = std::max(0.0f, life_ + lifeVar_ * spread());
    p.pos = Vec2(positionVar_.x * spread(), positionVar_.y * spread());
    // Degrees to radians: an angle of 90 gives a velocity of about (0, speed).
    float rad = (angle_ + angleVar_ * spread()) * std::numbers::pi_v<float> / 180.0f;
    float speed = speed_ + speedVar_ * spread();
    p.velocity = Vec2(std::cos(rad) * speed, std::sin(rad) * speed);
    p.size = std::max(0.0f, startSize_ + startSizeVar_ * spread());
    p.color = startColor_;
    // A particle with no life gets no change per second instead of a division by zero; update()
    // drops it in the same call that emitted it.
    float inv = p.life > 0 ? 1.0f / p.life : 0;
    p.deltaSize = (endSize_ - p.size) * inv;
    p.deltaColor = {(endColor_.r - startColor_.r) * inv, (endColor_.g - startColor_.g) * inv,
                    (endColor_.b - startColor_.b) * inv, (endColor_.a - startColor_.a) * inv};
    particles_.push_back(p); // within the reserved capacity
}

void ParticleSystem::update(float dt) {
    // Written this way round so that NaN is turned away along with zero and negative times.
    if (!(dt > 0)) return;
    if (active_) {
        // The fraction carries over between frames: 50 a second over 0.05 seconds adds 2.5, so two
        // are emitted and 0.5 waits.
        emitCounter_ += emissionRate_ * dt;
        while (emitCounter_ >= 1 && particles_.size() < static_cast<size_t>(maxParticles_)) {
            emit();
            emitCounter_ -= 1;
        }
        // A full system does not save up a burst for later.
        emitCounter_ = std::min(emitCounter_, 1.0f);
        // A negative duration_, the default, emits without end. Once active_ is off, particles
        // already living still play out below.
        elapsed_ += dt;
        // Frame times summed in float fall a little short of the duration; allow for it.
        if (duration_ >= 0 && elapsed_ >= duration_ - 1e-5f) active_ = false;
    }
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.life -= dt;
        if (p.life <= 0) {
            // The last particle fills the gap and i stays put, so the moved one is handled next.
            // This avoids shifting the rest but does not keep their order.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        // Velocity changes before position, so gravity already counts in this frame's move.
        p.velocity += gravity_ * dt;
        p.pos += p.velocity * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        ++i;
    }
}

void ParticleSystem::draw(Renderer& r) {
    if (!texture_ || particles_.empty()) return;
    Size px = texture_->getPixelSize();
    QuadDraw q;
    q.texture = textureName_;
    q.source = Rect(0, 0, px.width, px.height);
    q.world = nodeToWorldTransform();
    q.blend = getBlendMode();
    Color3B tint = getDisplayedColor();
    uint8_t opacity = getDisplayedOpacity();
    for (const Particle& p : particles_) {
        q.size = Size(p.size, p.size);
        // Centres the square on the particle: size 10 at (0, 0) starts at (-5, -5).
        q.offset = Vec2(p.pos.x - p.size / 2, p.pos.y - p.size / 2);
        // Tinting scales each channel: a full 255 under a tint of 128 gives 255 * 128 / 255 = 128.
        q.color = Color3B(static_cast<uint8_t>(toByte(p.color.r) * tint.r / 255),
                          static_cast<uint8_t>(toByte(p.color.g) * tint.g / 255),
                          static_cast<uint8_t>(toByte(p.color.b) * tint.b / 255));
        q.opacity = static_cast<uint8_t>(toByte(p.color.a) * opacity / 255);
        r.drawQuad(q);
    }
}

} // namespace eng
