// A short burst of puffs of one picture at random points of a box around the node's position;
// the node removes itself when the burst is over.
#pragma once
#include <string>

#include "eng/Node.h"

class SmokeObject : public eng::Node {
public:
    // `interval` in seconds between puffs; `box` in design points, centred on `position`.
    static eng::Ptr<SmokeObject> create(eng::Vec2 position, int puffs, float interval, eng::Size box);

    // The node is never turned: the rotation sets the puffs' random rotation range (degrees).
    void setRotation(float degrees) override { rotationRange_ = degrees; }
    float rotationRange() const { return rotationRange_; }
    int puffCount() const { return puffs_; }
    float interval() const { return interval_; }
    eng::Size boxSize() const { return box_; }

    void onEnter() override;
    const char* kindName() const override { return "SmokeObject"; }

    std::string imageFile = "sys/101.png";
    float startDelay = 0; // seconds

private:
    int puffs_ = 1;
    float interval_ = 0.2f;
    float rotationRange_ = 0;
    eng::Size box_;
};
