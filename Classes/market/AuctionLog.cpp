/*
 * Feeds the bidder pop-up from a lot's shared bid list and opens it over the hub, unless the hub
 * is missing or busy.
 */
#include "market/AuctionLog.h"

#include "core/QV.h"
#include "core/QVSM.h"
#include "hub/MainScene.h"

eng::Ptr<AuctionLog> AuctionLog::create(AuctionDisp::Bids bids) {
    return eng::initialized(new AuctionLog(), [&bids](AuctionLog& p) {
        p.bids_ = std::move(bids);
        return p.initWith("入札者リスト");
    });
}

std::string AuctionLog::rowText(int idx) const {
    // Needs idx from 0 to rows() - 1; rows() is 0 without a list, so no row exists then.
    const QVAuctLog& b = *(*bids_)[static_cast<size_t>(idx)];
    return b.un + "さんが " + std::to_string(b.bm) + "kqv で入札しました。"; // plain digits, no grouping
}

void AuctionLog::showOn(MainScene* hub, AuctionDisp::Bids bids) {
    if (!hub || hub->isBusy()) return;
    QVSM::playEffect("SE008.caf");
    if (eng::Ptr<AuctionLog> log = create(std::move(bids))) hub->addChild(log, MainScene::kDetailDepth);
}
