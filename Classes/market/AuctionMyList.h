// The player's own side of the auction (layer id 54): the lots put up and the lots bid on, in two
// tabs from one request; the settlement screens come back here on the tab they came from.
#pragma once
#include "eng/Json.h"
#include "eng/Weak.h"
#include "hub/QVMainLayers.h"
#include "market/QVAuctItem.h"

class AuctionItemList;
class QVReply;
class SpriteMenu;

class AuctionMyList : public QVMainLayers {
  public:
    // `tab`: the one to reopen after the reply (2 own bids; anything else own lots).
    static eng::Ptr<AuctionMyList> create(int tab = 0);
    static QVAuctItems getItem(const eng::JsonValue& array);

    void goItemEnt();
    void goItemBid();
    void changeLayer(const eng::Ptr<AuctionItemList>& table);

    int currentTab() const { return current_; }
    const QVAuctItems& ownLots() const { return lots_; }
    const QVAuctItems& ownBids() const { return bids_; }

    void onFirstEnter() override;
    void onExit() override;
    const char* kindName() const override { return "AuctionMyList"; }

  private:
    AuctionMyList();
    bool compRequest(QVReply& reply);
    void goTab(int tab);

    int current_ = 0;
    QVAuctItems lots_; // "ae"
    QVAuctItems bids_; // "ab"
    eng::WeakPtr<SpriteMenu> lotsTab_;
    eng::WeakPtr<SpriteMenu> bidsTab_;
};
