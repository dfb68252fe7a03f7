// A short burst of puffs of one picture (smoke by default, sparkles or glints with another
// picture): one puff per interval at a random point of a box around the node's position; each
// fades in while growing, then fades out while shrinking a little, and goes. The node removes
// itself as soon as its last puff has gone; removing it earlier ends the burst at once.
#pragma once
#include <string>

#include "eng/Node.h"
#include "eng/SpriteBatchNode.h"

class SmokeObject : public eng::Node {
  public:
    static constexpr uint8_t kPuffOpacity = 180;
    static constexpr float kGrowTime = 0.25f; // seconds; then a fade-out of 0.1 to 0.3 s

    // `interval` in seconds between puffs; `box` in design points, centred on `position` (zero:
    // every puff at the position).
    static eng::Ptr<SmokeObject> create(eng::Vec2 position, int puffs, float interval, eng::Size box);
    // One puff in a 100 x 100 box.
    static eng::Ptr<SmokeObject> create(eng::Vec2 position);

    // The node itself is never scaled or turned: the scale is the size the puffs grow to, the
    // rotation the range (degrees) of their random turn. With a range of 0 about half the puffs
    // are mirrored instead.
    using eng::Node::setScale;
    void setScale(float scale) override { puffScale_ = scale; }
    void setRotation(float degrees) override { rotationRange_ = degrees; }
    float puffScale() const { return puffScale_; }
    float rotationRange() const { return rotationRange_; }
    int puffCount() const { return puffs_; }
    int addedCount() const { return added_; }
    float interval() const { return interval_; }
    eng::Size boxSize() const { return box_; }

    void onFirstEnter() override;
    const char* kindName() const override { return "SmokeObject"; }

    // Set before the node enters the stage.
    std::string imageFile = "sys/101.png";
    float startDelay = 0; // seconds

  private:
    void check();
    void addPuff();
    // A puff's last step: it goes, and with it the node when it was the last one.
    void puffGone(eng::Node* puff);
    void finish();

    int puffs_ = 1;
    int added_ = 0;
    float interval_ = 0.2f;
    float puffScale_ = 1;
    float rotationRange_ = 0;
    eng::Size box_;
    eng::Ptr<eng::SpriteBatchNode> batch_;
};
