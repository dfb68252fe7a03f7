// The bidders of a lot, a pop-up: who bid how much and how long ago; a row opens that player's
// profile.
#pragma once
#include "market/AuctionDisp.h"
#include "market/PlayerLogPopup.h"

class MainScene;

class AuctionLog : public PlayerLogPopup {
  public:
    static constexpr const char* kMsgNone = "入札者はまだいません。";

    static eng::Ptr<AuctionLog> create(AuctionDisp::Bids bids);
    // The log button of a lot's screens: nothing while the hub is busy.
    static void showOn(MainScene* hub, AuctionDisp::Bids bids);
    const char* kindName() const override { return "AuctionLog"; }

  protected:
    bool hasList() const override { return static_cast<bool>(bids_); }
    int rows() const override { return bids_ ? static_cast<int>(bids_->size()) : 0; }
    std::string rowText(int idx) const override;
    int rowAgo(int idx) const override { return (*bids_)[static_cast<size_t>(idx)]->ago; }
    int rowPlayer(int idx) const override { return (*bids_)[static_cast<size_t>(idx)]->bi; }
    const char* emptyText() const override { return kMsgNone; }

  private:
    AuctionLog() = default;
    AuctionDisp::Bids bids_;
};
