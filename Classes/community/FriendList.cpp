#include "community/FriendList.h"

#include "community/FriendLayer.h"
#include "community/PlayerRow.h"
#include "core/OtherLayerArgs.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVSM.h"
#include "eng/Sprite.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"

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
    if (auto table = QV::MakeTable(this, {640, height}, {0, 100})) {
        table->setDelegate(this);
        addChild(table.get());
        table->reloadData();
    }
}

eng::Ptr<eng::TableViewCell> FriendList::tableCellAtIndex(eng::TableView* table, int idx) {
    eng::Ptr<eng::TableViewCell> cell = PlayerRow::cell(table);
    if (idx < 0 || static_cast<size_t>(idx) >= rows_.size()) return cell;
    const QVOther& row = *rows_[static_cast<size_t>(idx)];
    PlayerRow::addFrameAndIcon(cell.get(), kFrame, {320, 70}, QV::spriteMobI(row.mi), {95, 70});
    if (auto name = QV::MakeLabel(row.n, 28, {175, 70}, {80, 80, 80}, 0)) cell->addChild(name.get());
    return cell;
}

void FriendList::tableCellHighlight(eng::TableView*, eng::TableViewCell* cell) { PlayerRow::highlight(cell, kFrame, true); }

void FriendList::tableCellUnhighlight(eng::TableView*, eng::TableViewCell* cell) {
    PlayerRow::highlight(cell, kFrame, false);
}

// Opening a profile is no request: it is not refused while the hub is busy.
void FriendList::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    const int idx = cell ? cell->getIdx() : -1;
    FriendLayer* owner = owner_.get();
    MainScene* hub = owner ? owner->getHub() : nullptr;
    if (!hub || idx < 0 || static_cast<size_t>(idx) >= rows_.size()) return;
    Navigator::open(
        ScreenId::OtherLayer,
        OtherLayerArgs{.otherId = rows_[static_cast<size_t>(idx)]->x, .searchId = {}, .ownProfile = false},
        {.depth = kProfileDepth});
}
