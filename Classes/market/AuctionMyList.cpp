/*
 * Shows two lists from a single request and switches between them locally. Entry adds the tab
 * buttons and sends the request; the reply fills lots_ and bids_ and calls goTab, which slides in
 * a new table for the chosen list. Both lists are null until a reply is accepted and again after
 * the screen is left, and a tab press does nothing while its list is null.
 */
#include "market/AuctionMyList.h"

#include "core/QV.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "core/SpriteMenu.h"
#include "hub/MainScene.h"
#include "market/AuctionItemList.h"
#include "market/AuctionLayer.h"
#include "market/MarketStall.h"

eng::Ptr<AuctionMyList> AuctionMyList::create(int tab) {
    return eng::initialized(new AuctionMyList(), [tab](AuctionMyList& l) {
        l.current_ = tab;
        return l.init();
    });
}

AuctionMyList::AuctionMyList() : QVMainLayers(kAuctionId, "出品/入札確認") {}

QVAuctItems AuctionMyList::getItem(const eng::JsonValue& array) {
    return AuctionLayer::getItem(array);
}

void AuctionMyList::onFirstEnter() {
    if (eng::Ptr<SpriteMenu> tab =
            SpriteMenu::create("auc/030.png", "auc/030_o.png", [this](eng::Node*) { goItemEnt(); })) {
        tab->setPosition(QV::cpT(-160, 321));
        addChild(tab, 100);
        // Held weakly, since the button belongs to this layer's children; goTab checks the pointer
        // before using it.
        lotsTab_ = tab.get();
    }
    if (eng::Ptr<SpriteMenu> tab =
            SpriteMenu::create("auc/031.png", "auc/031_o.png", [this](eng::Node*) { goItemBid(); })) {
        tab->setPosition(QV::cpT(160, 321));
        addChild(tab, 100);
        bidsTab_ = tab.get();
    }
    MainScene* hub = getHub();
    if (!hub) return;
    QVHttp::request(hub, QVRequest("%s/auct/my").screen(this), [this](QVReply& r) { return compRequest(r); });
}

void AuctionMyList::onExit() {
    lots_.reset();
    bids_.reset();
    QVMainLayers::onExit();
}

bool AuctionMyList::compRequest(QVReply& reply) {
    if (!reply.is("MY_OK") && !reply.is("RES_OK")) return false;
    // getItem gives an empty list for a missing array, so after an accepted reply both tabs can be
    // opened.
    lots_ = getItem(reply["ae"]);
    bids_ = getItem(reply["ab"]);
    // A requested tab of 0 or 1 opens the own lots; 2 opens the own bids.
    const int open =
        current_ == AuctionItemList::kOwnBids ? AuctionItemList::kOwnBids : AuctionItemList::kOwnLots;
    // Without this reset goTab would take the requested tab for the open one and return before
    // building its table.
    current_ = 0;
    goTab(open);
    return true;
}

void AuctionMyList::goItemEnt() {
    goTab(AuctionItemList::kOwnLots);
}
void AuctionMyList::goItemBid() {
    goTab(AuctionItemList::kOwnBids);
}

void AuctionMyList::goTab(int tab) {
    const QVAuctItems& list = tab == AuctionItemList::kOwnBids ? bids_ : lots_;
    if (!list || tab == current_) return;
    QVSM::playEffect("SE009.caf");
    current_ = tab;
    // The open tab's button is switched off and the other one on.
    if (SpriteMenu* b = lotsTab_.get()) b->setEnable(tab != AuctionItemList::kOwnLots);
    if (SpriteMenu* b = bidsTab_.get()) b->setEnable(tab != AuctionItemList::kOwnBids);
    changeLayer(AuctionItemList::create(tab, list));
}

void AuctionMyList::changeLayer(const eng::Ptr<AuctionItemList>& table) {
    if (table) table->setHub(getHub());
    MarketStall::slideIn(this, table);
}
