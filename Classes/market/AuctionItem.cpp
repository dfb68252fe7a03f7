#include "market/AuctionItem.h"

#include "core/QV.h"
#include "core/QVDM.h"
#include "core/ScreenId.h"
#include "eng/TableViewCell.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "market/AuctionRow.h"

eng::Ptr<AuctionItem> AuctionItem::create(int kind, AuctionLayer::Lots lots) {
    eng::Ptr<AuctionItem> t = eng::initialized(new AuctionItem());
    if (!t) return nullptr;
    t->kind_ = kind;
    t->lots_ = std::move(lots);
    return t;
}

void AuctionItem::setHub(MainScene* hub) { hub_ = hub; }

const QVAuctItem* AuctionItem::lot(int idx) const {
    if (!lots_ || idx < 0 || static_cast<size_t>(idx) >= lots_->size()) return nullptr;
    return (*lots_)[static_cast<size_t>(idx)].get();
}

int AuctionItem::numberOfCellsInTableView(eng::TableView*) { return lots_ ? static_cast<int>(lots_->size()) : 0; }

void AuctionItem::onEnter() {
    eng::Layer::onEnter();
    if (built_ || kind_ == 0) return;
    built_ = true;
    if (!lots_ || lots_->empty()) {
        if (auto label = QV::MakeLabel(kMsgEmpty, 34, QV::cp(0, 100), {155, 61, 77}, 1)) addChild(label, 1);
        return;
    }
    const float height = QVDM::sharedDM()->isTall ? 740 : 564;
    if (eng::Ptr<eng::TableView> table = QV::MakeTable(this, {640, height}, {0, 100})) {
        table->setDelegate(this);
        addChild(table, 1);
        table->reloadData();
    }
}

eng::Ptr<eng::TableViewCell> AuctionItem::tableCellAtIndex(eng::TableView*, int idx) {
    const QVAuctItem* l = lot(idx);
    return l ? AuctionRow::make(*l, kind_, false) : nullptr;
}

void AuctionItem::tableCellHighlight(eng::TableView*, eng::TableViewCell* cell) { AuctionRow::setPressed(cell, true); }
void AuctionItem::tableCellUnhighlight(eng::TableView*, eng::TableViewCell* cell) { AuctionRow::setPressed(cell, false); }

void AuctionItem::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    const QVAuctItem* l = lot(cell ? cell->getIdx() : -1);
    if (l) Navigator::open(ScreenId::AuctionDisp, l->lotId, {.sound = "SE009.caf"});
}
