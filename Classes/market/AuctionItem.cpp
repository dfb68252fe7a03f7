/*
 * Sets up the lot table for one kind and opens a touched lot's own screen; kind 0 leaves the table
 * blank, without even the empty message.
 */
#include "market/AuctionItem.h"

#include "core/ScreenId.h"
#include "hub/Navigator.h"

eng::Ptr<AuctionItem> AuctionItem::create(int kind, QVAuctItems lots) {
    eng::Ptr<AuctionItem> t = eng::initialized(new AuctionItem());
    if (!t) return nullptr;
    t->setLots(std::move(lots),
               {.tallHeight = 740, .shortHeight = 564, .y = 100, .rowKind = kind, .endedText = false},
               kind != 0);
    return t;
}

void AuctionItem::lotTouched(const QVAuctItem& lot) {
    Navigator::open(ScreenId::AuctionDisp, lot.lotId, {.sound = "SE009.caf"});
}
