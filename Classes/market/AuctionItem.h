// The table of one kind's lots on the auction top: item, name, current price and time left; a
// touched lot opens its screen.
#pragma once
#include "market/AuctionLotTable.h"

class AuctionItem : public AuctionLotTable {
  public:
    static constexpr const char* kMsgEmpty = "現在、出品されているアイテムは\nありません。";

    static eng::Ptr<AuctionItem> create(int kind, QVAuctItems lots);
    const char* kindName() const override { return "AuctionItem"; }

  protected:
    const char* emptyText() const override { return kMsgEmpty; }
    void lotTouched(const QVAuctItem& lot) override;

  private:
    AuctionItem() = default;
};
