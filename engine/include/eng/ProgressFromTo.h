// Moves a progress timer's percentage from one value to another over a duration (seconds).
// On any other node it does nothing.
#pragma once
#include "eng/Action.h"
#include "eng/ProgressTimer.h"

namespace eng {

class ProgressFromTo : public ActionInterval {
  public:
    // Percentages 0-100.
    static Ptr<ProgressFromTo> create(float duration, float fromPercent, float toPercent);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    Ptr<Action> clone() const override;

  protected:
    ProgressFromTo(float duration, float from, float to);
    float from_, to_;
    ProgressTimer* timer_ = nullptr;
};

} // namespace eng
