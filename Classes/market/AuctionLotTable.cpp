/*
 * Builds either the scrolling list or the empty message when the layer is first entered, from what
 * setLots stored, so setLots has to come before that. Row building and taps both look the lot up
 * through lot(), which answers null for a missing list or a bad index. A valid tap ends in the
 * subclass's lotTouched.
 */
#include "market/AuctionLotTable.h"

#include "core/QV.h"
#include "core/QVDM.h"
#include "hub/MainScene.h"
#include "market/AuctionRow.h"
#include "widgets/ListTable.h"

void AuctionLotTable::setHub(MainScene* hub) {
    hub_ = hub;
}

void AuctionLotTable::setLots(QVAuctItems lots, const Layout& layout, bool shown) {
    lots_ = std::move(lots);
    layout_ = layout;
    shown_ = shown;
}

const QVAuctItem* AuctionLotTable::lot(int idx) const {
    // The sign is tested before the cast, which would turn -1 into a huge size.
    if (!lots_ || idx < 0 || static_cast<size_t>(idx) >= lots_->size()) return nullptr;
    return (*lots_)[static_cast<size_t>(idx)].get();
}

void AuctionLotTable::onFirstEnter() {
    if (!shown_) return;
    if (!lots_ || lots_->empty()) {
        if (auto label = QV::MakeLabel(emptyText(), 34, QV::cp(0, 100), {155, 61, 77}, 1)) addChild(label, 1);
        return;
    }
    const float height = QVDM::sharedDM()->isTall ? layout_.tallHeight : layout_.shortHeight;
    ListTable::Rows rows;
    // Counted at each call, so the list's current size is used rather than the size at entry.
    rows.count = [this] { return lots_ ? static_cast<int>(lots_->size()) : 0; };
    rows.cellSize = {640, 150};
    rows.build = [this](eng::TableViewCell* cell, int idx) {
        if (const QVAuctItem* l = lot(idx)) AuctionRow::build(cell, *l, layout_.rowKind, layout_.endedText);
    };
    rows.tap = [this](int idx, eng::TableViewCell*) { tapRow(idx); };
    rows.pressedFrame = AuctionRow::kFrame;
    ListTable::show(this, std::move(rows),
                    {.viewSize = {640, height}, .position = {0, layout_.y}, .depth = 1});
}

void AuctionLotTable::tapRow(int idx) {
    if (!lot(idx)) return;
    // Held while the next screen is built, which may release this table's list.
    const eng::Ptr<QVAuctItem> touched = (*lots_)[static_cast<size_t>(idx)];
    lotTouched(*touched);
}
