// The bid pop-up of a lot: a bid in thousands of qv on a digit counter, the checks of money and
// price, the confirmation, and the bid handed to the lot screen.
#pragma once
#include <cstdint>
#include <string>

#include "eng/Scene.h"
#include "market/QVAuctItem.h"

class AuctionDisp;
class CounterObject;

class AuctionBid : public eng::Layer {
  public:
    static constexpr const char* kMsgBelowFloor =
        "\n\n最低入札額より所持金が\n不足しています。\n入札できません。";
    static constexpr const char* kMsgMoney = "\n\n所持金が不足しています。\n入札できません。";
    static constexpr const char* kMsgTooLow =
        "\n\n入札金額は現在の入札価格\nまたは最低入札価格より多く\n指定してください。";

    // The first refusal of `bid` (thousands) on `lot` with `money` qv, or empty. The lowest bid is
    // the higher of the current and the minimum price, and never below 100.
    static std::string refusal(const QVAuctItem& lot, int64_t bid, double money);
    static std::string question(double money, int64_t bid);

    static eng::Ptr<AuctionBid> create(AuctionDisp* disp, const eng::Ptr<QVAuctItem>& lot);

    void checkBid(eng::Node* = nullptr);
    void goBid();
    void goBack(eng::Node* = nullptr);
    CounterObject* counter() const { return counter_.get(); }

    bool onTouchBegan(eng::Touch&) override { return true; }
    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    const char* kindName() const override { return "AuctionBid"; }

  private:
    AuctionBid() = default;

    eng::WeakPtr<AuctionDisp> disp_;
    eng::Ptr<QVAuctItem> lot_;
    eng::WeakPtr<CounterObject> counter_;
    int64_t bid_ = 0;
};
