/*
 * Decides the outcome of settling an own lot by tests in a fixed order: bidding still running,
 * sold, no room for the returning item, and last unsold.
 */
#include "market/AuctionMyResult.h"

#include "core/QV.h"
#include "market/AuctionItemList.h"

eng::Ptr<AuctionMyResult> AuctionMyResult::create(int lotId) {
    return eng::initialized(new AuctionMyResult(), [lotId](AuctionMyResult& s) {
        return s.initWith(lotId, {.title = "オークション出品状況",
                                  .tab = AuctionItemList::kOwnLots,
                                  .panelTag = 35,
                                  .path = "%s/auct/result",
                                  .successCode = "RES_OK"});
    });
}

AuctionSettlement::Verdict AuctionMyResult::verdict(const QVAuctItem& lot, const Holding& holding) {
    // A negative left also counts as running; only exactly 0 lets the lot be settled.
    if (lot.left != 0) return Verdict::refuse(kMsgRunning);
    // The same price goes in twice, in full and in thousands: a bm of 250 gives 250000 and 250.
    if (lot.bi >= 1)
        return Verdict::question(SettlementPanel::Variant::LotSold,
                                 QV::toMoney(static_cast<long long>(lot.bm * 1000)),
                                 QV::toMoney(static_cast<long long>(lot.bm)), "");
    if (const char* full = holdingRefusal(lot, holding)) return Verdict::refuse(full);
    return Verdict::question(SettlementPanel::Variant::LotUnsold, "", "", lot.n);
}
