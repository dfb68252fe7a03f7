/*
 * Lets the player edit a number digit by digit. onFirstEnter() builds the pictures, the cells and
 * the two hidden keys from the public fields. A touch then picks a digit through selectAt(), which
 * moves the keys to it, and a key tap runs change(), which works out the new value and writes it
 * back to the cells. The cells hold the value: value() adds them up, and selected_ tells which
 * place a key changes.
 */
#include "core/CounterObject.h"

#include <algorithm>
#include <climits>

#include "core/QV.h"
#include "core/QVSM.h"
#include "core/SpriteMenuAtlas.h"
#include "eng/IntervalActions.h"
#include "eng/Sprite.h"

namespace {

constexpr const char* kFont = "font/count.fnt";
constexpr float kLabelDrop = -3;
constexpr float kKeyOffset = 140;
constexpr float kSeparatorDrop = -50;
constexpr float kJumpHeight = 8;
constexpr float kKeyFadeSeconds = 0.3f;
constexpr int kKeyFadeTag = 31;
constexpr int kCellDepth = 3;
constexpr int kLabelDepth = 4;
constexpr int kSeparatorDepth = 5;
// A value is 32 bits: ten decimal positions at most.
constexpr int kMaxPositions = 10;

int64_t pow10(int n) {
    int64_t v = 1;
    for (int i = 0; i < n; ++i) v *= 10;
    return v;
}

} // namespace

eng::Ptr<CounterObject> CounterObject::create(eng::Vec2 position, int digits) {
    eng::Ptr<CounterObject> c(new CounterObject());
    if (!c->init()) return nullptr;
    c->digits_ = std::clamp(digits, 1, kMaxPositions);
    c->setContentSize({c->digits_ * kCellWidth, kHeight});
    c->setAnchorPoint({1, 0.5f});
    c->setPosition(position);
    return c;
}

eng::Vec2 CounterObject::at(float x, float y) const {
    // x = 0 is the border between editable and fixed digits: editable cells have negative x, fixed
    // zeros positive x, beyond the node's content size.
    return getAnchorPointInPoints() + eng::Vec2(x, y);
}

void CounterObject::onEnter() {
    eng::Node::onEnter();
    registerTouch(touchPriority, true);
    rect_ = touchRect();
}

void CounterObject::onExit() {
    unregisterTouch();
    eng::Node::onExit();
}

void CounterObject::onFirstEnter() {
    // Fixed and editable digits together stay within ten places, so the largest value,
    // 9,999,999,999, fits easily in 64 bits.
    fixedZeros = std::clamp(fixedZeros, 0, kMaxPositions - digits_);
    auto sprite = [this](const char* frame, eng::Vec2 p, int z) {
        eng::Ptr<eng::Sprite> s = eng::Sprite::createWithSpriteFrameName(frame);
        if (s) {
            s->setPosition(p);
            addChild(s.get(), z);
        }
        return s;
    };
    auto label = [this](float x) {
        eng::Ptr<eng::LabelBMFont> l = QV::MakeLabelBM("0", kFont, at(x, kLabelDrop), kCellWidth, 1);
        if (l) addChild(l.get(), kLabelDepth);
        return l;
    };

    for (int i = 0; i < fixedZeros; ++i) {
        const float x = 30 + kCellWidth * i;
        sprite("sys.030.png", at(x, 0), kCellDepth);
        label(x);
    }
    const float unitX = kCellWidth * fixedZeros + 50;
    switch (unitType) {
    case 1:
        sprite("sys.036.png", at(unitX, 0), kCellDepth);
        break;
    case 2:
        sprite("sys.037.png", at(unitX, 0), kCellDepth);
        break;
    case 3:
        if (eng::Ptr<eng::Sprite> s = eng::Sprite::create("auc/001.png")) {
            s->setPosition(at(unitX, 0));
            addChild(s.get(), kCellDepth);
        }
        break;
    default:
        sprite("sys.035.png", at(kCellWidth * fixedZeros + 30, 0), kCellDepth);
        break;
    }

    cells_.clear();
    for (int j = 0; j < digits_; ++j) {
        const float x = -kCellWidth * j - 30;
        sprite("sys.030.png", at(x, 0), kCellDepth);
        eng::Ptr<eng::LabelBMFont> l = label(x);
        // The place value counts the fixed zeros: with two of them, cell 0 stands for hundreds and
        // cell 1 for thousands. Cell 0 starts at 1, so the first value is then 100.
        eng::Ptr<CounterCell> cell = CounterCell::create(pow10(fixedZeros + j), l.get(), j == 0 ? 1 : 0);
        cell->setLit(j == 0);
        cells_.push_back(cell);
    }

    if (unitType == 1 || unitType == 3) {
        for (int position = 2; position < kMaxPositions; position += 3) { // the 3rd, 6th and 9th digit
            // A separator needs an editable digit on both sides. With five digits and no fixed
            // zeros only position 2 passes, giving x = -180, between the third and fourth digit.
            if (position < fixedZeros || position >= fixedZeros + digits_ - 1) continue;
            sprite("sys.034.png", at(-kCellWidth * (position - fixedZeros + 1), kSeparatorDrop),
                   kSeparatorDepth);
        }
    }

    if (eng::Ptr<eng::Sprite> left = sprite("sys.035.png", at(-kCellWidth * digits_ - 30, 0), kCellDepth))
        left->setFlipX(true);

    auto key = [this](const char* normal, const char* pressed, void (CounterObject::*tap)(eng::Node*),
                      float y, int tag) -> SpriteMenuAtlas* {
        // The keys sit 140 points above and below, outside touchRect(), where a touch handled by
        // the picker itself would hide them; hence their own priority.
        eng::Ptr<SpriteMenuAtlas> k = SpriteMenuAtlas::create(normal, pressed, this, tap, touchPriority - 1);
        if (!k) return nullptr;
        k->setPosition(at(-30, y));
        addChild(k.get(), tag, tag);
        k->innerPosition();
        // Stays unusable and invisible until selectAt() picks a digit.
        k->setEnable(false);
        k->setOpacity(0);
        return k.get();
    };
    upKey_ = key("sys.031.png", "sys.031_o.png", &CounterObject::tapUp, kKeyOffset, kUpKeyTag);
    downKey_ = key("sys.032.png", "sys.032_o.png", &CounterObject::tapDown, -kKeyOffset, kDownKeyTag);
}

eng::Rect CounterObject::touchRect() const {
    const eng::Vec2 right = convertToWorldSpace(getAnchorPointInPoints());
    const float width = digits_ * kCellWidth;
    return {right.x - width, right.y - kHeight / 2, width, kHeight};
}

bool CounterObject::onTouchBegan(eng::Touch& touch) {
    if (touch.getID() != 0) return false;
    // Taken anew when a touch begins, since the picker may have moved after it entered; the moves
    // that follow use this rectangle.
    rect_ = touchRect();
    if (!rect_.contains(touch.getLocation())) {
        hideKeys();
        return false;
    }
    selectAt(touch.getLocation().x);
    return true;
}

void CounterObject::onTouchMoved(eng::Touch& touch) {
    if (rect_.contains(touch.getLocation())) selectAt(touch.getLocation().x);
}

void CounterObject::selectAt(float worldX) {
    // The left edge itself would be one past the highest digit.
    const int position = std::clamp(static_cast<int>((rect_.maxX() - worldX) / kCellWidth), 0, digits_ - 1);
    // With the right edge at 600, a touch at 470 gives 130 / 60, so position 2. If the position is
    // unchanged, the keys are already there.
    if (position == selected_) return;
    selected_ = position;
    for (SpriteMenuAtlas* k : {upKey_, downKey_}) {
        if (!k) continue;
        // A fade from hideKeys() may still be running and would make the keys vanish again.
        k->stopActionByTag(kKeyFadeTag);
        k->setPositionX(at(-kCellWidth * position - 30, 0).x);
        k->setEnable(true);
        k->setOpacity(255);
    }
}

void CounterObject::hideKeys() {
    if (selected_ < 0) return;
    // Clearing the selection lets a later touch on the same digit bring the keys back.
    selected_ = -1;
    for (SpriteMenuAtlas* k : {upKey_, downKey_}) {
        if (!k) continue;
        // Disabled at once, so a key can't be tapped while it fades.
        k->setEnable(false);
        eng::Ptr<eng::FadeOut> fade = eng::FadeOut::create(kKeyFadeSeconds);
        fade->setTag(kKeyFadeTag);
        k->runAction(fade.get());
    }
}

int64_t CounterObject::value() const {
    int64_t v = 0;
    for (const eng::Ptr<CounterCell>& c : cells_) v += c->digit() * c->placeValue();
    return v;
}

int CounterObject::getCount() const {
    // Ten digits can exceed an int; such values are returned as INT_MAX.
    return static_cast<int>(std::min<int64_t>(value(), INT_MAX));
}

void CounterObject::up() {
    change(+1);
}

void CounterObject::down() {
    change(-1);
}

void CounterObject::change(int direction) {
    if (selected_ < 0 || cells_.empty()) return;
    QVSM::playEffect("SE009.caf");
    // With two fixed zeros and position 1 selected the step is 1000: up takes 1500 to 2500,
    // editable becomes 25, and the lowest two cells get 5 and 2.
    int64_t next = value() + direction * pow10(selected_ + fixedZeros);
    if (direction > 0 && maxCount > 0 && next > maxCount) next = maxCount;
    if (direction < 0 && next < minCount) next = minCount;
    if (next < 0) next = 0; // the cells show no sign
    // Digits above the highest cell are dropped: with no maximum, a carry out of the top wraps.
    const int64_t editable = next / pow10(fixedZeros);
    for (size_t j = 0; j < cells_.size(); ++j) {
        const int64_t place = pow10(static_cast<int>(j));
        const int digit = static_cast<int>(editable / place % 10);
        cells_[j]->setDigit(digit, direction * kJumpHeight);
        // Leading zeros are dim; a value of 0 dims every cell.
        cells_[j]->setLit(digit > 0 || place <= editable);
    }
}
