// The number picker for quantities and prices: a row of digit cells read right to left, fixed
// zeros right of the editable digits, an optional unit picture and thousands separators. Touching
// a digit shows an up key above it and a down key below it; each key press adds or subtracts that
// digit's place value within minCount and maxCount.
#pragma once
#include <cstdint>
#include <vector>

#include "core/CounterCell.h"
#include "eng/Node.h"
#include "eng/Touch.h"

class SpriteMenuAtlas;

class CounterObject : public eng::Node {
  public:
    static constexpr float kCellWidth = 60;
    static constexpr float kHeight = 120;
    static constexpr int kUpKeyTag = 11;
    static constexpr int kDownKeyTag = 12;

    // The picker's right middle point (the boundary between the editable and the fixed digits) lies
    // at `position`; `digits` editable digits. Set the public fields, then add it to a screen: the
    // cells are built when it enters, starting at 10 to the power of fixedZeros.
    static eng::Ptr<CounterObject> create(eng::Vec2 position, int digits);

    // The value in whole units, fixed zeros included (0 before the picker has entered).
    int getCount() const;
    // The actions of the two keys; nothing without a selected digit.
    void up();
    void down();
    // Position from the right among the editable digits, or -1.
    int selectedDigit() const { return selected_; }
    // Lowest editable digit first; empty before the picker has entered.
    const std::vector<eng::Ptr<CounterCell>>& cells() const { return cells_; }

    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch& touch) override;
    void onTouchMoved(eng::Touch& touch) override;
    const char* kindName() const override { return "CounterObject"; }

    int touchPriority = -100; // the keys use one less
    int fixedZeros = 0;
    int maxCount = 0; // whole units; 0: no maximum
    int minCount = 0;
    // 0 plain end cap, 1 and 2 unit pictures, 3 the auction's unit picture; 1 and 3 add separators.
    int unitType = 0;

  protected:
    CounterObject() = default;

  private:
    // Relative to the right middle point, in the node's own space.
    eng::Vec2 at(float x, float y) const;
    eng::Rect touchRect() const;
    void selectAt(float worldX);
    void hideKeys();
    void change(int direction);
    void tapUp(eng::Node*) { up(); }
    void tapDown(eng::Node*) { down(); }
    int64_t value() const;

    int digits_ = 1;
    int selected_ = -1;
    eng::Rect rect_;
    std::vector<eng::Ptr<CounterCell>> cells_; // lowest editable digit first
    SpriteMenuAtlas* upKey_ = nullptr;         // children while they live
    SpriteMenuAtlas* downKey_ = nullptr;
};
