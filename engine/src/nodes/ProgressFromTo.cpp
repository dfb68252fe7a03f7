#include "eng/ProgressFromTo.h"

#include <algorithm>
#include <cmath>

namespace eng {

ProgressFromTo::ProgressFromTo(float duration, float from, float to) : from_(from), to_(to) {
    duration_ = std::isfinite(duration) && duration > 0 ? duration : 0;
}

Ptr<ProgressFromTo> ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    return Ptr<ProgressFromTo>(new ProgressFromTo(duration, fromPercent, toPercent));
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    timer_ = dynamic_cast<ProgressTimer*>(target);
}

void ProgressFromTo::step(float dt) {
    // Summed frame times fall a hair short of the duration; the step that ends the action lands
    // on the end value exactly.
    started_ = true;
    elapsed_ += dt;
    update(isDone() ? 1.0f : std::clamp(elapsed_ / duration_, 0.0f, 1.0f));
}

void ProgressFromTo::update(float t) {
    if (timer_) timer_->setPercentage(from_ + (to_ - from_) * t);
}

Ptr<Action> ProgressFromTo::clone() const {
    return create(duration_, from_, to_);
}

} // namespace eng
