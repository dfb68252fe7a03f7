#include "guild/GuildTlist.h"

#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVSM.h"
#include "guild/GuildGoods.h"
#include "guild/GuildPlateCell.h"
#include "guild/QVGuildLayers.h"
#include "hub/MainScene.h"

eng::Ptr<GuildTlist> GuildTlist::create(MainScene* hub, const std::optional<GuildTrade::List>& list) {
    eng::Ptr<GuildTlist> page(new GuildTlist());
    if (!page->init()) return nullptr;
    page->hubScene = eng::WeakPtr<MainScene>(hub);
    if (list) page->goodsList = *list;
    return page;
}

void GuildTlist::onFirstEnter() {
    if (goodsList.empty()) {
        if (auto label = QV::MakeLabel(kMsgEmpty, 38, QV::cp(0, 100), QVGuildLayers::kGrey, 1)) addChild(label.get(), 1);
        return;
    }
    const float height = QVDM::sharedDM()->isTall ? 664 : 488;
    if (eng::Ptr<eng::TableView> table = QV::MakeTable(this, {640, height}, {0, 260})) {
        table->setDelegate(this);
        addChild(table.get(), 3);
        table->reloadData();
    }
}

eng::Ptr<eng::TableViewCell> GuildTlist::tableCellAtIndex(eng::TableView*, int idx) {
    if (idx < 0 || static_cast<size_t>(idx) >= goodsList.size()) return nullptr;
    const QVItemD& goods = *goodsList[static_cast<size_t>(idx)];
    eng::Ptr<GuildPlateCell> cell = GuildPlateCell::create("itm.050.png", {320, 75});
    if (auto icon = QV::spriteItem(&goods)) {
        icon->setPosition({90, 75});
        cell->addChild(icon.get(), 5);
    }
    if (auto badge = QVGuildLayers::picture(QV::formatCd("res/010.%d.png", goods.t))) {
        badge->setPosition({55, 125});
        cell->addChild(badge.get(), 6);
    }
    if (auto name = QV::MakeLabel(goods.n, 34, {165, 70}, QVGuildLayers::kGrey, 0)) cell->addChild(name.get(), 7);
    if (auto cost = QV::MakeLabel(QV::formatCs("費用 %sqv", QV::toMoney(goods.m)), 26, {610, 30}, QVGuildLayers::kGrey, 2))
        cell->addChild(cost.get(), 7);
    GuildPlateCell::addStars(cell.get(), goods.r, 595, 115, 8);
    return cell;
}

void GuildTlist::tableCellHighlight(eng::TableView*, eng::TableViewCell* cell) { GuildPlateCell::press(cell, true); }
void GuildTlist::tableCellUnhighlight(eng::TableView*, eng::TableViewCell* cell) { GuildPlateCell::press(cell, false); }

void GuildTlist::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    const int idx = cell ? cell->getIdx() : -1;
    MainScene* h = hubScene.get();
    if (!h || idx < 0 || static_cast<size_t>(idx) >= goodsList.size()) return;
    QVSM::playEffect("SE008.caf");
    if (eng::Ptr<GuildGoods> popup = GuildGoods::create(h, goodsList[static_cast<size_t>(idx)].get()))
        h->addChild(popup.get(), QVGuildLayers::kDetailDepth);
}
