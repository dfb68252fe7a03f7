/*
 * Fills one table cell with a lot's frame, item side, price and time line. The item side is a
 * function of its own, so other listings can use it without a lot. Explicit depths, picture 1,
 * badge 2 and texts 3, settle what covers what.
 */
#include "market/AuctionRow.h"

#include "core/ListCell.h"
#include "core/QV.h"

namespace AuctionRow {

namespace {
constexpr eng::Color3B kGrey{80, 80, 80};
} // namespace

void build(eng::Node* cell, const QVAuctItem& lot, int kind, bool endedText) {
    ListCell::addFrame(cell, kFrame, {320, 75});
    item(cell, kind > 0 ? kind : lot.t, lot.i, lot.n);
    if (auto price = QV::MakeLabelD("入札価格 " + QV::toMoney(static_cast<long long>(lot.bm)) + "kqv", 26,
                                    {530, 35}, {42, 122, 151}, 2))
        cell->addChild(price, 3);
    eng::Ptr<eng::LabelTTF> time =
        endedText && lot.left == 0
            ? QV::MakeLabel("オークション終了", 26, {580, 120}, {155, 61, 77}, 2)
            : QV::MakeLabel("入札終了残り " + QV::toTimeString(lot.left), 26, {580, 115}, {140, 140, 140}, 2);
    if (time) cell->addChild(time, 3);
}

void item(eng::Node* cell, int kind, int id, std::string_view name) {
    if (eng::Ptr<eng::Sprite> icon = QV::spriteItem(kind, id)) {
        icon->setPosition({80, 75});
        cell->addChild(icon, 1);
    }
    // The kind picks the badge file, so kind 2 loads "res/010.2.png"; if it cannot be made, the
    // picture and name still appear.
    if (eng::Ptr<eng::Sprite> badge = eng::Sprite::create(QV::formatCd("res/010.%d.png", kind))) {
        badge->setPosition({175, 115});
        cell->addChild(badge, 2);
    }
    if (auto label = QV::MakeLabel(name, 32, {150, 83}, kGrey)) cell->addChild(label, 3);
}

} // namespace AuctionRow
