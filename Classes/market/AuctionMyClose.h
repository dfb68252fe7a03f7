// Settling an own bid: a winner gets the item and the difference between the own bid and the
// final price back, an outbid player the own bid.
#pragma once
#include "market/AuctionSettlement.h"

class AuctionMyClose : public AuctionSettlement {
  public:
    static constexpr const char* kMsgStillHighest =
        "\n\n現在あなたが最高入札価格者です。\n終了期間までお待ちください。";
    static constexpr int kHighest = 2; // "st": the player holds the highest bid
    static constexpr int kOutbid = 0;

    static eng::Ptr<AuctionMyClose> create(int lotId);
    static Verdict verdict(const QVAuctItem& lot, const Holding& holding);

    void checkClose(eng::Node* = nullptr) { check(); }
    void showClose() { settle(); }
    const char* kindName() const override { return "AuctionMyClose"; }

  protected:
    std::string endedCaption(const QVAuctItem& lot) const override;
    Verdict judge(const QVAuctItem& lot) const override { return verdict(lot, holding(lot)); }

  private:
    AuctionMyClose() = default;
};
