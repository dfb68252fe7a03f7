/*
 * Keeps a float count and turns it into label text. start() fixes the amount per frame, step()
 * applies it until the target is met, and stepBy() adds a caller's amount without needing start().
 * text() formats whatever value is current.
 */
#include "core/CountUpValue.h"

#include <charconv>

#include "core/QV.h"

CountUpValue::CountUpValue(std::string_view format, int type, float start, float target, float duration)
    : format_(format), type_(type), current_(start), target_(target), duration_(duration) {}

void CountUpValue::start(float frameInterval) {
    // From 0 to 300 in 0.5 seconds at 60 frames a second: 30 frames of 10 each.
    const float frames = frameInterval > 0 ? duration_ / frameInterval : 0;
    // No duration: the first frame lands on the target.
    perFrame_ = frames > 0 ? target_ / frames : target_ - current_;
}

bool CountUpValue::step() {
    const float next = current_ + perFrame_;
    // A target at or below the current value is reached at once, as there is no counting down.
    if (target_ <= next || perFrame_ <= 0) {
        current_ = target_;
        return false;
    }
    current_ = next;
    return true;
}

bool CountUpValue::stepBy(float amount) {
    if (amount == 0 || current_ >= target_) return false;
    current_ += amount;
    return true;
}

const std::string& CountUpValue::text() {
    // The number goes in place of the first placeholder; no printf on a caller's format.
    char digits[24];
    std::string_view number;
    std::string money;
    if (type_ == kMoney) {
        money = QV::toMoney(static_cast<double>(current_));
        number = money;
    } else {
        // The bounds keep the cast within long long, whose largest value is about 9.22e18.
        const float whole = current_ > -9e18f && current_ < 9e18f ? current_ : 0; // NaN and overflow show 0
        auto end = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(whole)).ptr;
        number = std::string_view(digits, static_cast<size_t>(end - digits));
    }
    text_.clear();
    bool placed = false;
    for (size_t i = 0; i < format_.size(); ++i) {
        const char c = format_[i];
        if (c == '%' && i + 1 < format_.size()) {
            const char next = format_[i + 1];
            if (next == '%') {
                text_ += '%';
                ++i;
                continue;
            }
            // Only the first %d or %s takes the number, whichever the type; later ones are copied
            // as they are.
            if (!placed && (next == 'd' || next == 's')) {
                text_ += number;
                placed = true;
                ++i;
                continue;
            }
        }
        text_ += c;
    }
    return text_;
}
