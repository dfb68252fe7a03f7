/*
 * Turns a lot's st and left into the outcome of settling an own bid: a refusal, a question naming
 * the sum that comes back, or a mismatch.
 */
#include "market/AuctionMyClose.h"

#include "core/QV.h"
#include "market/AuctionItemList.h"

eng::Ptr<AuctionMyClose> AuctionMyClose::create(int lotId) {
    return eng::initialized(new AuctionMyClose(), [lotId](AuctionMyClose& s) {
        return s.initWith(lotId, {.title = "オークション入札状況",
                                  .tab = AuctionItemList::kOwnBids,
                                  .panelTag = 37,
                                  .path = "%s/auct/close",
                                  .successCode = "CLOSE_OK"});
    });
}

std::string AuctionMyClose::endedCaption(const QVAuctItem& lot) const {
    if (lot.st == kOutbid) return "落札できませんでした...";
    if (lot.st == kHighest) return "落札しています！";
    // For another st the caption stays empty, and the panel then leaves that line out.
    return "";
}

AuctionSettlement::Verdict AuctionMyClose::verdict(const QVAuctItem& lot, const Holding& holding) {
    if (lot.st == kHighest && lot.left > 0) return Verdict::refuse(kMsgStillHighest);
    if (lot.st == kHighest && lot.left == 0) {
        if (const char* full = holdingRefusal(lot, holding)) return Verdict::refuse(full);
        // Prices are held in thousands: an own bid bbm of 800 and a final price bm of 500 give
        // (800 - 500) * 1000 = 300000.
        return Verdict::question(SettlementPanel::Variant::BidWon,
                                 QV::toMoney(static_cast<long long>((lot.bbm - lot.bm) * 1000)), "", lot.n);
    }
    // An outbid player may settle before the bidding ends.
    if (lot.st == kOutbid)
        return Verdict::question(SettlementPanel::Variant::BidOutbid,
                                 QV::toMoney(static_cast<long long>(lot.bbm * 1000)), "", "");
    // Reached by an st that is neither 2 nor 0, and by a highest bid whose left is negative.
    return Verdict::mismatch();
}
