#include "market/AuctionLotTable.h"

#include "core/QV.h"
#include "core/QVDM.h"
#include "eng/TableViewCell.h"
#include "hub/MainScene.h"
#include "market/AuctionRow.h"

void AuctionLotTable::setHub(MainScene* hub) { hub_ = hub; }

void AuctionLotTable::setLots(QVAuctItems lots, const Layout& layout, bool shown) {
    lots_ = std::move(lots);
    layout_ = layout;
    shown_ = shown;
}

const QVAuctItem* AuctionLotTable::lot(int idx) const {
    if (!lots_ || idx < 0 || static_cast<size_t>(idx) >= lots_->size()) return nullptr;
    return (*lots_)[static_cast<size_t>(idx)].get();
}

int AuctionLotTable::numberOfCellsInTableView(eng::TableView*) { return lots_ ? static_cast<int>(lots_->size()) : 0; }

void AuctionLotTable::onFirstEnter() {
    if (!shown_) return;
    if (!lots_ || lots_->empty()) {
        if (auto label = QV::MakeLabel(emptyText(), 34, QV::cp(0, 100), {155, 61, 77}, 1)) addChild(label, 1);
        return;
    }
    const float height = QVDM::sharedDM()->isTall ? layout_.tallHeight : layout_.shortHeight;
    if (eng::Ptr<eng::TableView> table = QV::MakeTable(this, {640, height}, {0, layout_.y})) {
        table->setDelegate(this);
        addChild(table, 1);
        table->reloadData();
    }
}

eng::Ptr<eng::TableViewCell> AuctionLotTable::tableCellAtIndex(eng::TableView*, int idx) {
    const QVAuctItem* l = lot(idx);
    return l ? AuctionRow::make(*l, layout_.rowKind, layout_.endedText) : nullptr;
}

void AuctionLotTable::tableCellHighlight(eng::TableView*, eng::TableViewCell* cell) { AuctionRow::setPressed(cell, true); }
void AuctionLotTable::tableCellUnhighlight(eng::TableView*, eng::TableViewCell* cell) { AuctionRow::setPressed(cell, false); }

void AuctionLotTable::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    const int idx = cell ? cell->getIdx() : -1;
    if (!lot(idx)) return;
    // Held while the next screen is built, which may release this table's list.
    const eng::Ptr<QVAuctItem> touched = (*lots_)[static_cast<size_t>(idx)];
    lotTouched(*touched);
}
