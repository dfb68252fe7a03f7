/*
 * Hands one tab's lots to the shared table, mixed kinds included, and leads a touched row to the
 * settlement screen that belongs to the tab.
 */
#include "market/AuctionItemList.h"

#include "core/ScreenId.h"
#include "hub/Navigator.h"

eng::Ptr<AuctionItemList> AuctionItemList::create(int tab, QVAuctItems lots) {
    eng::Ptr<AuctionItemList> t = eng::initialized(new AuctionItemList());
    if (!t) return nullptr;
    t->tab_ = tab;
    t->setLots(std::move(lots),
               {.tallHeight = 818, .shortHeight = 642, .y = 105, .rowKind = 0, .endedText = true},
               tab == kOwnLots || tab == kOwnBids);
    return t;
}

void AuctionItemList::lotTouched(const QVAuctItem& lot) {
    // The choice below tells just two tabs apart, so other values stop here.
    if (tab_ != kOwnLots && tab_ != kOwnBids) return;
    Navigator::open(tab_ == kOwnLots ? ScreenId::AuctionMyResult : ScreenId::AuctionMyClose, lot.lotId,
                    {.sound = "SE009.caf"});
}
