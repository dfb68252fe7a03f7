// One editable digit of a CounterObject: its place value, its digit and the label that shows it.
#pragma once
#include <cstdint>

#include "eng/LabelBMFont.h"
#include "eng/Ref.h"

class CounterCell : public eng::Ref {
  public:
    // `placeValue`: 10 to the power of the digit's position from the right, fixed zeros included.
    // The label is set to show `digit` at once.
    static eng::Ptr<CounterCell> create(int64_t placeValue, eng::LabelBMFont* label, int digit);

    int64_t placeValue() const { return placeValue_; }
    int digit() const { return digit_; }
    eng::LabelBMFont* label() const { return label_.get(); }
    // Shows `digit` (0-9); jumps `height` points (negative: downwards) when it changes.
    void setDigit(int digit, float height);
    // Full opacity, or dimmed as a leading zero.
    void setLit(bool lit);

  private:
    int64_t placeValue_ = 1;
    int digit_ = 0;
    eng::Ptr<eng::LabelBMFont> label_;
    eng::Vec2 home_; // the label's resting position; a new jump starts from it
};
