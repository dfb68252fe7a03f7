/*
 * Keeps one digit and its label in step: create() shows the digit and records the label's resting
 * position, and setDigit() changes the text and makes it jump. Without a label the digit is still
 * kept.
 */
#include "core/CounterCell.h"

#include "eng/IntervalActions.h"

namespace {
constexpr int kJumpTag = 7;
constexpr float kJumpSeconds = 0.2f;
constexpr int kJumps = 2;
constexpr uint8_t kDimOpacity = 100;
} // namespace

eng::Ptr<CounterCell> CounterCell::create(int64_t placeValue, eng::LabelBMFont* label, int digit) {
    eng::Ptr<CounterCell> c = eng::makeRef<CounterCell>();
    c->placeValue_ = placeValue;
    c->digit_ = digit;
    c->label_ = label;
    if (label) {
        c->home_ = label->getPosition();
        const char text = static_cast<char>('0' + digit);
        label->setString(std::string_view(&text, 1));
    }
    return c;
}

void CounterCell::setDigit(int digit, float height) {
    if (digit == digit_) return;
    digit_ = digit;
    if (!label_) return;
    const char text = static_cast<char>('0' + digit);
    label_->setString(std::string_view(&text, 1));
    label_->stopActionByTag(kJumpTag);
    // A jump cut short leaves the label off its place; without the reset, repeated presses would
    // shift it for good.
    label_->setPosition(home_);
    eng::Ptr<eng::JumpBy> jump = eng::JumpBy::create(kJumpSeconds, {0, 0}, height, kJumps);
    jump->setTag(kJumpTag);
    label_->runAction(jump.get());
}

void CounterCell::setLit(bool lit) {
    if (label_) label_->setOpacity(lit ? 255 : kDimOpacity);
}
