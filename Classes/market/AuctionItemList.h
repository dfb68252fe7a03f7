// The table of one tab of the own lots and bids: every kind mixed, each row with its own kind's
// pictures; an ended lot says so. A touched row opens that lot's settlement screen.
#pragma once
#include "market/AuctionLotTable.h"

class AuctionItemList : public AuctionLotTable {
  public:
    static constexpr int kOwnLots = 1;
    static constexpr int kOwnBids = 2;
    static constexpr const char* kMsgNoLots = "現在、オークションに出品している\nアイテムはありません。";
    static constexpr const char* kMsgNoBids = "現在、オークションで入札している\nアイテムはありません。";

    // `tab` 0 shows nothing.
    static eng::Ptr<AuctionItemList> create(int tab, QVAuctItems lots);
    int tab() const { return tab_; }
    const char* kindName() const override { return "AuctionItemList"; }

  protected:
    const char* emptyText() const override { return tab_ == kOwnBids ? kMsgNoBids : kMsgNoLots; }
    void lotTouched(const QVAuctItem& lot) override;

  private:
    AuctionItemList() = default;
    int tab_ = 0;
};
