/*
 * Shows the raid rooms as a scrolling list and opens the one that is tapped. create takes the
 * rooms once, and build turns them into table rows on first entry, or into a message if there are
 * none. The table calls back for drawing, pressing and choosing: drawRow puts a row together,
 * showFrame alone decides how its frame looks, and openRoom hands the room's id to the navigator.
 * The owning layer is needed for opening a room, not for drawing the list.
 */
#include "raid/EnemyRoom.h"

#include <string>

#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVSM.h"
#include "core/RaidRoomArgs.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "raid/EnemyLayer.h"
#include "widgets/ListTable.h"

namespace {

constexpr eng::Color3B kGrey{80, 80, 80};
constexpr eng::Color3B kLightGrey{140, 140, 140};
constexpr eng::Color3B kEmptyColour{155, 61, 77};
constexpr eng::Color3B kLockTint{50, 80, 80};
constexpr uint8_t kLockOpacity = 150;

} // namespace

eng::Ptr<EnemyRoom> EnemyRoom::create(EnemyLayer* owner, const std::vector<eng::Ptr<QVRoom>>& rooms) {
    eng::Ptr<EnemyRoom> layer(new EnemyRoom());
    // A failed init returns null and lets the pointer release the layer, so callers must test the
    // result.
    if (!layer->init()) return nullptr;
    layer->owner_ = owner;
    layer->rooms_ = rooms;
    return layer;
}

void EnemyRoom::onFirstEnter() {
    build();
}

void EnemyRoom::build() {
    if (rooms_.empty()) {
        if (eng::Ptr<eng::LabelTTF> label = QV::MakeLabel(kMsgEmpty, 38, QV::cp(0, 100), kEmptyColour, 1))
            addChild(label.get());
        return;
    }
    const float height = QVDM::sharedDM()->isTall ? 824 : 648;
    ListTable::Rows rows = ListTable::over(
        rooms_, {640, 140}, [](eng::TableViewCell* cell, const auto& room, int) { drawRow(cell, *room); },
        [this](const auto& room, int) { openRoom(*room); });
    // The press callback gets a cell and not a room, so the room is found through the cell's
    // index; an index outside the list changes nothing.
    rows.press = [this](eng::TableViewCell* cell, bool pressed) {
        if (const QVRoom* room = roomAt(cell->getIdx())) showFrame(cell, *room, pressed);
    };
    ListTable::show(this, std::move(rows),
                    {.viewSize = {640, height}, .position = {0, 100}, .tag = kTableTag});
}

void EnemyRoom::showFrame(eng::TableViewCell* cell, const QVRoom& room, bool pressed) {
    auto* frame = dynamic_cast<eng::Sprite*>(cell ? cell->getChildByTag(kFrameTag) : nullptr);
    if (!frame) return;
    // The guild war frame is a picture file of its own while the other is a named sprite frame, so
    // the two need different setters.
    if (room.isGuildWar())
        frame->setTexture(pressed ? "emy/009_o.png" : "emy/009.png");
    else
        frame->setSpriteFrame(pressed ? "emy.004_o.png" : "emy.004.png");
    // A locked room is tinted except while pressed. Colour and opacity are set in both cases,
    // because otherwise the tint would stay on during a press or fail to return after it.
    const bool tinted = !pressed && room.isLocked();
    frame->setColor(tinted ? kLockTint : eng::colors::kWhite);
    frame->setOpacity(tinted ? kLockOpacity : 255);
}

void EnemyRoom::drawRow(eng::TableViewCell* cell, const QVRoom& room) {
    const bool war = room.isGuildWar();

    eng::Ptr<eng::Sprite> frame =
        war ? eng::Sprite::create("emy/009.png") : eng::Sprite::createWithSpriteFrameName("emy.004.png");
    if (frame) {
        frame->setPosition({320, 70});
        // The tag has to be set before showFrame runs, since showFrame finds the frame by it.
        cell->addChild(frame.get(), 1, kFrameTag);
        showFrame(cell, room, false);
    }
    if (eng::Ptr<eng::Sprite> icon = war ? QV::spriteMobI(room.ex) : QV::spriteEnemyI(room.ex)) {
        icon->setPosition({79, 71});
        cell->addChild(icon.get(), 2);
    }
    if (eng::Ptr<eng::LabelTTF> name = QV::MakeLabel(room.en, 28, {180, 75}, kGrey, 0))
        cell->addChild(name.get());
    const std::string level = war ? std::string(room.positionText()) : QV::formatCd("Lv.%d", room.el);
    if (eng::Ptr<eng::LabelTTF> label = QV::MakeLabelD(level, 28, {195, 110}, kLightGrey, 1))
        cell->addChild(label.get());
    if (eng::Ptr<eng::LabelTTF> owner = QV::MakeLabel(room.un, 22, {330, 25}, kGrey, 0))
        cell->addChild(owner.get());
    for (size_t i = 0; i < room.slots.size(); ++i) {
        // An empty slot is skipped but keeps its place: with slots 0 and 2 taken, the second mark
        // stands two steps along, at the even height.
        if (!room.slots[i]) continue;
        eng::Ptr<eng::Sprite> mark = eng::Sprite::createWithSpriteFrameName("emy.005.png");
        // All marks share this picture, so if it is missing once the rest of the loop has nothing
        // to draw.
        if (!mark) break;
        mark->setPosition({kMarkX + kMarkStep * static_cast<float>(i), i % 2 == 0 ? kMarkEvenY : kMarkOddY});
        cell->addChild(mark.get(), 5);
    }
    // A c of 1 shows item 501 and a c of 2 shows item 502; with any other value the row has no
    // item.
    if (room.c == 1 || room.c == 2)
        if (eng::Ptr<eng::Sprite> item = QV::spriteItem(2, room.c == 1 ? 501 : 502)) {
            item->setPosition({440, 110});
            item->setScale(0.8f);
            cell->addChild(item.get(), 3);
        }
    if (room.isLocked())
        if (eng::Ptr<eng::Sprite> lock = eng::Sprite::createWithSpriteFrameName("emy.007.png")) {
            lock->setPosition({175, 110});
            lock->setScale(0.8f);
            cell->addChild(lock.get(), 4);
        }
}

const QVRoom* EnemyRoom::roomAt(int idx) const {
    // Covers negative and too large indices, so callers need just a null test.
    if (idx < 0 || static_cast<size_t>(idx) >= rooms_.size()) return nullptr;
    return rooms_[static_cast<size_t>(idx)].get();
}

void EnemyRoom::openRoom(const QVRoom& room) {
    EnemyLayer* owner = owner_.get();
    // The room would ask the server at once: the navigator refuses it while another request is out.
    if (!owner || !owner->getHub()) return;
    Navigator::open(ScreenId::RaidRoom, RaidRoomArgs{.roomId = room.x, .guildWarMark = room.bx, .reply = {}});
}
