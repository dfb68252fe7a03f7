// The counting of the count-up labels: from a start value toward a target by a fixed amount once a
// frame, so that the count lasts about its duration whatever the start, ending exactly on the
// target; and the label text of the current value.
#pragma once
#include <string>
#include <string_view>

class CountUpValue {
  public:
    static constexpr int kPlain = 0; // the whole part of the value into the format's "%d"
    static constexpr int kMoney = 1; // the value with thousands commas into the format's "%s"
    static bool isValidType(int type) { return type == kPlain || type == kMoney; }

    // `duration` in seconds. `format` holds one placeholder ("Lv%d", "+%s"); "%%" is a percent sign.
    CountUpValue(std::string_view format, int type, float start, float target, float duration);

    // `frameInterval`: seconds per frame, for the amount added each frame.
    void start(float frameInterval);
    // One frame of counting; false once the target is reached (and the value is exactly it).
    bool step();
    // Adds `amount` unless it is 0 or the target is already reached; true when it added.
    bool stepBy(float amount);

    float current() const { return current_; }
    float target() const { return target_; }
    // The format applied to the current value. The buffer is reused from call to call.
    const std::string& text();

  private:
    std::string format_, text_;
    int type_;
    float current_, target_, duration_;
    float perFrame_ = 0;
};
