#include "market/AuctionLog.h"

#include "core/QV.h"

eng::Ptr<AuctionLog> AuctionLog::create(AuctionDisp::Bids bids) {
    return eng::initialized(new AuctionLog(), [&bids](AuctionLog& p) {
        p.bids_ = std::move(bids);
        return p.initWith("入札者リスト");
    });
}

std::string AuctionLog::rowText(int idx) const {
    const QVAuctLog& b = *(*bids_)[static_cast<size_t>(idx)];
    return b.un + "さんが " + QV::toMoney(static_cast<long long>(b.bm)) + "kqv で入札しました。";
}
