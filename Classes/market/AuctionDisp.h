// One auction lot (layer id 54): the lot's panel with the bid and bid log buttons; bids go from
// here, and every reply refreshes the lot and its bid log.
#pragma once
#include <memory>
#include <vector>

#include "eng/Json.h"
#include "hub/QVMainLayers.h"
#include "market/QVAuctItem.h"
#include "market/QVAuctLog.h"

class QVReply;

class AuctionDisp : public QVMainLayers {
  public:
    using Bids = std::shared_ptr<std::vector<eng::Ptr<QVAuctLog>>>;
    static constexpr int kPanelTag = 30;
    static constexpr int kLowestBid = 100; // thousands

    static eng::Ptr<AuctionDisp> create(int lotId);
    // The message of a bid reply's code, or null for none; `refresh` tells whether it carries the lot.
    static const char* replyMessage(const std::string& ret, bool& refresh, bool& known);

    void showBid(eng::Node* = nullptr);
    void goLog(eng::Node* = nullptr);
    void goBack(eng::Node* = nullptr);
    // False when the bid was not sent (below the lowest bid or while busy).
    bool goBid(int64_t bid);
    void setLog(const eng::JsonValue& log);
    void setAuct(const eng::JsonValue& lot);
    // What the lot's screens do with a reply's "log": a missing or empty array keeps `bids`.
    static void readLog(const eng::JsonValue& log, Bids& bids);
    // What they do with its "auct": a missing value changes nothing (false); otherwise the held
    // lot goes, and a new one is read from an object with members (true: draw its panel).
    static bool readLot(const eng::JsonValue& obj, eng::Ptr<QVAuctItem>& lot);

    QVAuctItem* lot() const { return lot_.get(); }
    const Bids& bids() const { return bids_; }

    void onFirstEnter() override;
    void onExit() override;
    const char* kindName() const override { return "AuctionDisp"; }

  private:
    AuctionDisp();
    bool compRequest(QVReply& reply);

    int lotId_ = 0;
    eng::Ptr<QVAuctItem> lot_;
    Bids bids_;
};
