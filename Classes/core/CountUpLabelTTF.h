// A TrueType number label that counts from a start value to a target over a duration, once a
// frame from start(), and can also be stepped from outside (the level label of the experience bar).
#pragma once
#include <string_view>

#include "core/CountUpValue.h"
#include "eng/LabelTTF.h"

class CountUpLabelTTF : public eng::LabelTTF {
  public:
    static constexpr eng::Color3B kSteppedColor{240, 180, 20};

    // `type` CountUpValue::kPlain or kMoney (else null); `duration` in seconds. Shows the start
    // value in the game font, anchored at its left middle point.
    static eng::Ptr<CountUpLabelTTF> create(std::string_view format, int type, float fontSize, float start,
                                            float target, float duration, eng::Vec2 position,
                                            eng::Color3B colour);

    // Counts once a frame until the target; stops when the label leaves the scene.
    void start();
    // Adds externalStep (when set and the target is not reached yet) and turns gold.
    void countUpByExtCall();
    float currentValue() const { return value_.current(); }
    bool isCounting() const { return isScheduled(kCountKey); }

    void onExit() override;
    const char* kindName() const override { return "CountUpLabelTTF"; }

    // The amount one outside step adds; 0: outside steps do nothing.
    float externalStep = 0;

  private:
    static constexpr const char* kCountKey = "countUp";
    CountUpLabelTTF(std::string_view format, int type, float start, float target, float duration)
        : value_(format, type, start, target, duration) {}
    CountUpValue value_;
};
