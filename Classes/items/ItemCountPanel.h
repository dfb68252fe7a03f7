// The count-and-price panel of the item dialogs: a framed panel with a centred text and, when the
// dialog asks for a number, a number picker within the dialog's limits. The dialogs state only
// their limits, texts and request.
#pragma once
#include <functional>
#include <string_view>

#include "core/CounterObject.h"
#include "core/InfoView.h"
#include "eng/Node.h"

class ItemCountPanel : public eng::Node {
  public:
    // A number picker's settings: editable digits, fixed zeros right of them, the range in whole
    // units (fixed zeros included; a maximum of 0 is none) and its unit picture.
    struct Limits {
        int digits;
        int fixedZeros;
        int minCount;
        int maxCount;
        int unitType;
    };
    // Pieces: 1 to the held count.
    static constexpr Limits countOf(int held) { return {2, 0, 1, held, 2}; }
    // A market unit price: 100 to 99,999,900 qv in steps of 100.
    static constexpr Limits kPrice{6, 2, 100, 99999900, 1};
    // An auction's minimum bid: 100 to 999,900 thousand qv in steps of 100 thousand.
    static constexpr Limits kMinimumBid{4, 2, 100, 999900, 3};

    // A panel `height` points high that opens in 0.2 s, with `text` (`textSize` points) centred at
    // `textAt` and, when `limits` is given, a picker whose right middle point is `counterAt`.
    static eng::Ptr<ItemCountPanel> create(float height, std::string_view text, float textSize,
                                           eng::Vec2 textAt, const Limits* limits = nullptr,
                                           eng::Vec2 counterAt = {});

    // Adds a further centred line (the market's chosen count).
    void addLine(std::string_view text, float textSize, eng::Vec2 at);
    // The picker's value; -1 without a picker.
    int value() const;
    CounterObject* counter() const { return counter_.get(); }
    InfoView* info() const { return info_.get(); }
    // Folds the panel up (its height to 0 in 0.1 s), runs `then` and removes the panel.
    void fold(std::function<void()> then);

    const char* kindName() const override { return "ItemCountPanel"; }

  private:
    ItemCountPanel() = default;
    eng::Ptr<InfoView> info_;
    eng::Ptr<CounterObject> counter_;
};
