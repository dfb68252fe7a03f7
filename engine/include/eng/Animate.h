// Plays an Animation on a sprite: over its duration the sprite shows each frame in turn.
// On a node that is not a sprite it only takes time.
#pragma once
#include "eng/Action.h"
#include "eng/Animation.h"

namespace eng {

class Sprite;

class Animate : public ActionInterval {
  public:
    // Null for a null or empty animation.
    static Ptr<Animate> create(const Ptr<Animation>& animation);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    // When the animation asks for it, the sprite shows its earlier picture again.
    void stop() override;
    Animation* getAnimation() const { return animation_.get(); }

  private:
    explicit Animate(Animation* animation);
    Ptr<Animation> animation_;
    Sprite* sprite_ = nullptr; // the target, when it is a sprite
    Ptr<SpriteFrame> original_;
    long shown_ = -1; // index of the frame last shown
};

} // namespace eng
