// A particle emitter read from a particle plist, with a plain, deterministic simulation: particles
// leave the node's origin at an angle and speed, fall with gravity, and change colour and size
// over their life. Random spreads come from eng::Random. Storage is reserved at creation, so a
// running system allocates nothing.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "eng/Node.h"
#include "eng/Texture.h"

namespace eng {

class PlistValue;

class ParticleSystem : public Node {
  public:
    struct Color4F {
        float r = 1, g = 1, b = 1, a = 1; // each 0-1
    };
    static constexpr int kMaxParticles = 5000;
    // An emitter from a plist found along the search paths; null when missing or malformed.
    static Ptr<ParticleSystem> create(std::string_view plist);
    // The same from an already parsed plist; `plist` names the file, for the picture beside it.
    static Ptr<ParticleSystem> createWithDictionary(const PlistValue& dict, std::string_view plist);

    // The particle picture: the plist's textureFileName beside the plist.
    const std::string& getTextureName() const { return textureName_; }
    int getTotalParticles() const { return maxParticles_; }
    // Seconds the emitter runs; negative: forever.
    float getDuration() const { return duration_; }
    // Seconds a particle lives, and its random spread.
    float getLife() const { return life_; }
    float getLifeVar() const { return lifeVar_; }
    // Particles per second; by default the total over the life.
    float getEmissionRate() const { return emissionRate_; }
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond > 0 ? perSecond : 0; }
    Color4F getStartColor() const { return startColor_; }
    Color4F getEndColor() const { return endColor_; }
    // Pixels across.
    float getStartSize() const { return startSize_; }
    float getEndSize() const { return endSize_; }
    // Points per second, and degrees counter-clockwise from +x.
    float getSpeed() const { return speed_; }
    float getAngle() const { return angle_; }
    // Points per second squared.
    Vec2 getGravity() const { return gravity_; }

    // Stops emitting; living particles run out.
    void stopSystem() { active_ = false; }
    // Clears the particles and starts emitting again.
    void resetSystem();
    bool isActive() const { return active_; }
    int getParticleCount() const { return static_cast<int>(particles_.size()); }

    // Steps the simulation by dt seconds (scheduled every frame while the node runs).
    void update(float dt) override;
    void onEnter() override;
    void draw(Renderer& r) override;
    const char* kindName() const override { return "ParticleSystem"; }
    std::string_view shownPicture() const override { return textureName_; }

  private:
    struct Particle {
        Vec2 pos, velocity; // points, points per second; relative to the node's origin
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0, life = 0;
    };
    bool load(const PlistValue& dict, std::string_view plist);
    void emit();

    std::string textureName_;
    Ptr<Texture> texture_;
    int maxParticles_ = 0;
    float duration_ = -1, life_ = 1, lifeVar_ = 0, emissionRate_ = 0;
    Color4F startColor_, endColor_;
    float startSize_ = 0, startSizeVar_ = 0, endSize_ = 0;
    float speed_ = 0, speedVar_ = 0, angle_ = 0, angleVar_ = 0;
    Vec2 gravity_, positionVar_;
    bool active_ = true;
    float elapsed_ = 0, emitCounter_ = 0;
    std::vector<Particle> particles_;
};

} // namespace eng
