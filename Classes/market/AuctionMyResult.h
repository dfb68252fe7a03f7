// Settling an own lot once its bidding has ended: the sales when somebody bid, the item back
// when nobody did.
#pragma once
#include "market/AuctionSettlement.h"

class AuctionMyResult : public AuctionSettlement {
  public:
    static eng::Ptr<AuctionMyResult> create(int lotId);
    // The settle button's outcome. Only an unsold lot's item comes back, so only then do the
    // holding limits apply.
    static Verdict verdict(const QVAuctItem& lot, const Holding& holding);

    void checkResult(eng::Node* = nullptr) { check(); }
    void showResult() { settle(); }
    const char* kindName() const override { return "AuctionMyResult"; }

  protected:
    std::string endedCaption(const QVAuctItem&) const override { return "入札終了！"; }
    Verdict judge(const QVAuctItem& lot) const override { return verdict(lot, holding(lot)); }

  private:
    AuctionMyResult() = default;
};
