// A bitmap-font number label that counts from a start value to a target over a duration, once a
// frame from start(). The label is the node's one child; the node takes its size, is anchored at
// its left middle point and passes its colour and opacity on.
#pragma once
#include <string_view>

#include "core/CountUpValue.h"
#include "eng/LabelBMFont.h"
#include "eng/Node.h"

class CountUpLabelBMF : public eng::Node {
  public:
    // `type` CountUpValue::kPlain or kMoney (else null); `duration` in seconds.
    static eng::Ptr<CountUpLabelBMF> create(std::string_view format, int type, std::string_view fontFile,
                                            float start, float target, float duration, eng::Vec2 position);
    // At (0, 0).
    static eng::Ptr<CountUpLabelBMF> create(std::string_view format, int type, std::string_view fontFile,
                                            float start, float target, float duration);

    // Counts once a frame until the target; stops when the label leaves the scene.
    void start();
    // Adds externalStep (when set and the target is not reached yet) and turns gold.
    void countUpByExtCall();
    float currentValue() const { return value_.current(); }
    bool isCounting() const { return isScheduled(kCountKey); }
    eng::LabelBMFont* label() const { return label_.get(); }

    void onExit() override;
    const char* kindName() const override { return "CountUpLabelBMF"; }

    float externalStep = 0;

  private:
    static constexpr const char* kCountKey = "countUp";
    CountUpLabelBMF(std::string_view format, int type, float start, float target, float duration)
        : value_(format, type, start, target, duration) {}
    void redraw();
    CountUpValue value_;
    eng::Ptr<eng::LabelBMFont> label_;
};
