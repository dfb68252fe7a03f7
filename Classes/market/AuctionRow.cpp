#include "market/AuctionRow.h"

#include "core/QV.h"

namespace AuctionRow {

namespace {
constexpr int kBackgroundTag = 1;
constexpr eng::Color3B kGrey{80, 80, 80};
} // namespace

eng::Ptr<eng::TableViewCell> make(const QVAuctItem& lot, int kind, bool endedText) {
    const int k = kind > 0 ? kind : lot.t;
    eng::Ptr<eng::TableViewCell> cell = eng::TableViewCell::create();
    if (!cell) return nullptr;
    if (eng::Ptr<eng::Sprite> bg = eng::Sprite::createWithSpriteFrameName("itm.050.png")) {
        bg->setPosition({320, 75});
        cell->addChild(bg, 0, kBackgroundTag);
    }
    if (eng::Ptr<eng::Sprite> badge = eng::Sprite::create(QV::formatCd("res/010.%d.png", k))) {
        badge->setPosition({175, 115});
        cell->addChild(badge, 2);
    }
    if (eng::Ptr<eng::Sprite> icon = QV::spriteItem(k, lot.i)) {
        icon->setPosition({80, 75});
        cell->addChild(icon, 1);
    }
    if (auto name = QV::MakeLabel(lot.n, 32, {150, 83}, kGrey)) cell->addChild(name, 3);
    if (auto price = QV::MakeLabelD("入札価格 " + QV::toMoney(static_cast<long long>(lot.bm)) + "kqv", 26, {530, 35},
                                    {42, 122, 151}, 2))
        cell->addChild(price, 3);
    eng::Ptr<eng::LabelTTF> time =
        endedText && lot.left == 0
            ? QV::MakeLabel("オークション終了", 26, {580, 120}, {155, 61, 77}, 2)
            : QV::MakeLabel("入札終了残り " + QV::toTimeString(lot.left), 26, {580, 115}, {140, 140, 140}, 2);
    if (time) cell->addChild(time, 3);
    return cell;
}

void setPressed(eng::TableViewCell* cell, bool pressed) {
    if (auto* bg = dynamic_cast<eng::Sprite*>(cell ? cell->getChildByTag(kBackgroundTag) : nullptr))
        bg->setSpriteFrame(pressed ? "itm.050_o.png" : "itm.050.png");
}

} // namespace AuctionRow
