/*
 * Animates a timer to a percentage from wherever it stands at start; the base call runs first
 * because it sets timer_.
 */
#include "eng/ProgressTo.h"

namespace eng {

Ptr<ProgressTo> ProgressTo::create(float duration, float toPercent) {
    return Ptr<ProgressTo>(new ProgressTo(duration, toPercent));
}

void ProgressTo::startWithTarget(Node* target) {
    ProgressFromTo::startWithTarget(target);
    if (timer_) from_ = timer_->getPercentage();
}

Ptr<Action> ProgressTo::clone() const {
    return create(duration_, to_);
}

} // namespace eng
