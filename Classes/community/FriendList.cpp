/*
 * Fills itself once, on first entry, from the rows given at creation: a message if there are none,
 * otherwise a table whose rows are drawn by drawRow and opened by openRow.
 */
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
#include "widgets/ListTable.h"

eng::Ptr<FriendList> FriendList::create(FriendLayer* owner, const std::vector<eng::Ptr<QVOther>>& rows) {
    eng::Ptr<FriendList> list(new FriendList());
    if (!list->init()) return nullptr;
    list->owner_ = owner;
    // Copying the vector lets a list that is sliding out keep its rows after the owner has cleared
    // and refilled its own vector for a new reply.
    list->rows_ = rows;
    return list;
}

void FriendList::onFirstEnter() {
    if (rows_.empty()) {
        if (auto text = QV::MakeLabel(kMsgEmpty, 38, QV::cp(0, 100), {80, 80, 80}, 1)) addChild(text.get());
        return;
    }
    const float height = QVDM::sharedDM()->isTall ? 824 : 648;
    ListTable::Rows rows = ListTable::over(
        rows_, {640, 140}, [](eng::TableViewCell* cell, const auto& row, int) { drawRow(cell, *row); },
        [this](const auto& row, int) { openRow(*row); });
    rows.pressedFrame = kFrame;
    ListTable::show(this, std::move(rows), {.viewSize = {640, height}, .position = {0, 100}});
}

void FriendList::drawRow(eng::TableViewCell* cell, const QVOther& row) {
    // The frame's centre (320, 70) is half of the 640 by 140 cell; icon and name share its middle
    // line at 70.
    PlayerRow::addFrameAndIcon(cell, kFrame, {320, 70}, QV::spriteMobI(row.mi), {95, 70});
    if (auto name = QV::MakeLabel(row.n, 28, {175, 70}, {80, 80, 80}, 0)) cell->addChild(name.get());
}

// Opening a profile is no request: it is not refused while the hub is busy.
void FriendList::openRow(const QVOther& row) {
    // The owner is held weakly, so a tap that comes after it has gone ends here without opening
    // anything.
    FriendLayer* owner = owner_.get();
    MainScene* hub = owner ? owner->getHub() : nullptr;
    if (!hub) return;
    Navigator::open(ScreenId::OtherLayer,
                    OtherLayerArgs{.otherId = row.x, .searchId = {}, .ownProfile = false},
                    {.depth = kProfileDepth});
}
