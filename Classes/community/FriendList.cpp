#include "community/FriendList.h"

#include "community/FriendLayer.h"
#include "community/OtherLayer.h"
#include "community/PlayerRow.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVSM.h"
#include "eng/Sprite.h"
#include "hub/MainScene.h"
#include "widgets/ListTable.h"

eng::Ptr<FriendList> FriendList::create(FriendLayer* owner, const std::vector<eng::Ptr<QVOther>>& rows) {
    eng::Ptr<FriendList> list(new FriendList());
    if (!list->init()) return nullptr;
    list->owner_ = owner;
    list->rows_ = rows;
    return list;
}

void FriendList::onEnter() {
    eng::Layer::onEnter();
    if (built_) return;
    built_ = true;
    if (rows_.empty()) {
        if (auto text = QV::MakeLabel(kMsgEmpty, 38, QV::cp(0, 100), {80, 80, 80}, 1)) addChild(text.get());
        return;
    }
    const float height = QVDM::sharedDM()->isTall ? 824 : 648;
    ListTable::Rows rows;
    rows.count = [this] { return static_cast<int>(rows_.size()); };
    rows.cellSize = {640, 140};
    rows.build = [this](eng::TableViewCell* cell, int idx) { buildRow(cell, idx); };
    rows.tap = [this](int idx, eng::TableViewCell*) { openRow(idx); };
    rows.pressedFrame = kFrame;
    if (auto table = ListTable::create(std::move(rows), {640, height}, {0, 100})) {
        addChild(table.get());
        table->reloadData();
    }
}

void FriendList::buildRow(eng::TableViewCell* cell, int idx) const {
    if (idx < 0 || static_cast<size_t>(idx) >= rows_.size()) return;
    const QVOther& row = *rows_[static_cast<size_t>(idx)];
    PlayerRow::addFrameAndIcon(cell, kFrame, {320, 70}, QV::spriteMobI(row.mi), {95, 70});
    if (auto name = QV::MakeLabel(row.n, 28, {175, 70}, {80, 80, 80}, 0)) cell->addChild(name.get());
}

// Opening a profile is no request: it is not refused while the hub is busy.
void FriendList::openRow(int idx) {
    FriendLayer* owner = owner_.get();
    MainScene* hub = owner ? owner->getHub() : nullptr;
    if (!hub || idx < 0 || static_cast<size_t>(idx) >= rows_.size()) return;
    QVSM::playEffect("SE009.caf");
    OtherLayer::openOver(hub, rows_[static_cast<size_t>(idx)]->x, kProfileDepth);
}
