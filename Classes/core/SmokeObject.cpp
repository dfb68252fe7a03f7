#include "core/SmokeObject.h"

namespace {
constexpr float kLongestPuff = 0.55f; // seconds a puff lives at most
}

eng::Ptr<SmokeObject> SmokeObject::create(eng::Vec2 position, int puffs, float interval, eng::Size box) {
    eng::Ptr<SmokeObject> smoke(new SmokeObject());
    smoke->setPosition(position);
    smoke->puffs_ = puffs > 0 ? puffs : 1;
    smoke->interval_ = interval;
    smoke->box_ = box;
    return smoke;
}

void SmokeObject::onEnter() {
    eng::Node::onEnter();
    float life = startDelay + static_cast<float>(puffs_ - 1) * interval_ + kLongestPuff;
    scheduleOnce("smokeDone", [this](float) { removeFromParent(); }, life);
}
