// The auction's top screen (layer id 54): the lots of the four kinds from one request, one kind at
// a time in a table under the kind tabs; a touched lot opens its screen.
#pragma once
#include <memory>
#include <vector>

#include "eng/Json.h"
#include "hub/QVMainLayers.h"
#include "market/MarketStall.h"
#include "market/QVAuctItem.h"

class QVReply;
class AuctionItem;

class AuctionLayer : public QVMainLayers {
  public:
    using Lots = QVAuctItems;

    static eng::Ptr<AuctionLayer> create(int kind = 0);
    static Lots getItem(const eng::JsonValue& array);

    void goItemC() { goKind(1); }
    void goItemS() { goKind(2); }
    void goItemT() { goKind(3); }
    void goItemE() { goKind(4); }
    void goKind(int kind);
    void changeLayer(const eng::Ptr<AuctionItem>& table);

    int currentKind() const { return current_; }
    const Lots& lots(int kind) const;

    void onFirstEnter() override;
    void onExit() override;
    const char* kindName() const override { return "AuctionLayer"; }

  private:
    AuctionLayer();
    bool compRequest(QVReply& reply);

    int current_ = 0;
    Lots lots_[5];
    MarketStall::Tabs tabs_;
};
