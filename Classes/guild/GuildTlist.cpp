#include "guild/GuildTlist.h"

#include "core/ListCell.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVSM.h"
#include "core/RarityStars.h"
#include "guild/GuildGoods.h"
#include "guild/QVGuildLayers.h"
#include "hub/MainScene.h"
#include "widgets/ListTable.h"

eng::Ptr<GuildTlist> GuildTlist::create(MainScene* hub, const std::optional<GuildTrade::List>& list) {
    eng::Ptr<GuildTlist> page(new GuildTlist());
    if (!page->init()) return nullptr;
    page->hubScene = eng::WeakPtr<MainScene>(hub);
    if (list) page->goodsList = *list;
    return page;
}

void GuildTlist::onEnter() {
    eng::Layer::onEnter();
    if (built_) return;
    built_ = true;
    if (goodsList.empty()) {
        if (auto label = QV::MakeLabel(kMsgEmpty, 38, QV::cp(0, 100), QVGuildLayers::kGrey, 1)) addChild(label.get(), 1);
        return;
    }
    const float height = QVDM::sharedDM()->isTall ? 664 : 488;
    ListTable::Rows rows = ListTable::over(
        goodsList, {640, 150},
        [this](eng::TableViewCell* cell, const auto& row, int) { buildRow(cell, *row); },
        [this](const auto& entry, int) { tapRow(entry); });
    rows.pressedFrame = "itm.050.png";
    if (eng::Ptr<ListTable> table = ListTable::create(std::move(rows), {640, height}, {0, 260})) {
        addChild(table, 3);
        table->reloadData();
    }
}

void GuildTlist::buildRow(eng::TableViewCell* cell, const QVItemD& goods) {
    ListCell::addFrame(cell, "itm.050.png", {320, 75});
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
    RarityStars::add(cell, goods.r, {595, 115}, 8, false);
}

void GuildTlist::tapRow(const eng::Ptr<QVItemD>& entry) {
    MainScene* h = hubScene.get();
    if (!h)
        return;
    QVSM::playEffect("SE008.caf");
    if (eng::Ptr<GuildGoods> popup = GuildGoods::create(h, entry.get()))
        h->addChild(popup.get(), QVGuildLayers::kDetailDepth);
}
