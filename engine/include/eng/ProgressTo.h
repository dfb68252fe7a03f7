// Moves a progress timer's percentage from where it is at the start to a value over a duration
// (seconds). On any other node it does nothing.
#pragma once
#include "eng/ProgressFromTo.h"

namespace eng {

class ProgressTo : public ProgressFromTo {
  public:
    // Percentage 0-100.
    static Ptr<ProgressTo> create(float duration, float toPercent);

    void startWithTarget(Node* target) override;
    Ptr<Action> clone() const override;

  private:
    ProgressTo(float duration, float to) : ProgressFromTo(duration, 0, to) {}
};

} // namespace eng
