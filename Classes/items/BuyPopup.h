// The count popup of a point purchase: how many pieces, within the balance and the holding
// limit, then the final question; its yes posts through the purchase detail.
#pragma once
#include <optional>
#include <string>

#include "core/CounterObject.h"
#include "core/PopupView.h"

class ZptBuy;
class QVZptItem;

class BuyPopup : public PopupView {
  public:
    static constexpr int kContainerTag = 10;
    static constexpr int kButtonPriority = -136;
    static constexpr const char* kMsgNoCount = "\n購入する個数を\n指定してください。";
    static constexpr const char* kMsgMaxHeldFormat = "\nこのアイテムの最大所持数は\n%d 個です。";
    static constexpr const char* kMsgOverLimit = "\n\n購入制限を超えています。";

    static eng::Ptr<BuyPopup> create(ZptBuy* buyScreen);

    eng::WeakPtr<ZptBuy> buyScreen;
    eng::Ptr<CounterObject> counter;

    // The counter's largest count: what the points pay for (none when the price is 0) and what
    // fits under the holding limit.
    static int maxCount(int points, int price, int held);
    // The refusal of a count, or none: at least one, paid for, within 99 held and the limit.
    static std::optional<std::string> refusal(const QVZptItem& item, int count, int points, int held);

    void setView();
    void checkBuy();
    void goBuy();
    void onClose() override;
    void onFirstEnter() override;
    const char* kindName() const override { return "BuyPopup"; }

  private:
    BuyPopup() = default;
};
