/*
 * Loads the raid's goods from the server when the layer first enters and lists them in a table.
 * setShop fills goods and unlockPoints together, and rows and taps use the shared index to ask
 * isLocked about the same good. The guild's points are the value handed to create; this code does
 * not fetch them again. A tap on an unlocked row puts the popup on the hub instead of on this
 * layer, so onExit has to remove it separately.
 */
#include "guild/GBossShopLayer.h"

#include "core/ListCell.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVSM.h"
#include "guild/GuildBossGoods.h"
#include "guild/GuildLayer.h"
#include "hub/MainScene.h"
#include "widgets/ListTable.h"

namespace {

constexpr eng::Color3B kLockedName{155, 61, 77};
constexpr eng::Color3B kTag{42, 122, 151};
constexpr eng::Color3B kLockGrey{140, 140, 140};

} // namespace

eng::Ptr<GBossShopLayer> GBossShopLayer::create(int raidPoints) {
    eng::Ptr<GBossShopLayer> layer = eng::initialized(new GBossShopLayer());
    if (layer) layer->raidPoints = raidPoints;
    return layer;
}

void GBossShopLayer::onFirstEnter() {
    if (!guildLayer.get() || !getGuild()) return;
    post(this, hub(), QVRequest("%s/guild/b_shop"), &GBossShopLayer::compRequest);
}

// The table is reloaded only after both lists are empty. The tag alone does not prove that the
// hub's child is a goods popup, so the cast leaves any other kind in place.
void GBossShopLayer::onExit() {
    goods.clear();
    unlockPoints.clear();
    if (table_) table_->reloadData();
    // An open goods popup goes with the shop.
    if (MainScene* h = hub())
        if (auto* popup = dynamic_cast<GuildBossGoods*>(h->getChildByTag(kGoodsTag)))
            popup->removeFromParent();
    QVGuildLayers::onExit();
}

bool GBossShopLayer::compRequest(QVReply& reply) {
    if (reply.is("B_SHOP_OK")) {
        setShop(reply["lst"]);
        return true;
    }
    if (reply.is("END_EVENT")) {
        reply.alert(kMsgEnded, [] { QV::goTitle(); });
        return true;
    }
    return false;
}

void GBossShopLayer::setShop(const eng::JsonValue& lst) {
    goods.clear();
    unlockPoints.clear();
    // An entry that yields no item is skipped along with its threshold, which keeps the two lists
    // paired: if entry 1 of 0 to 2 fails, entry 2 lands at index 1 in both. A missing "p" gives
    // threshold 0, which zero points already meet.
    for (size_t k = 0; k < lst.size(); ++k)
        if (eng::Ptr<QVItemD> good = QVItemD::create(lst[k])) {
            goods.push_back(good);
            unlockPoints.push_back(lst[k].getInt("p", 0));
        }
    if (goods.empty()) {
        if (auto label = QV::MakeLabel(kMsgEmpty, 38, QV::cp(0, 100), kGrey, 1)) addChild(label.get(), 1);
        return;
    }
    ListTable::Rows rows = ListTable::over(
        goods, {640, 140},
        [this](eng::TableViewCell* cell, const auto& row, int idx) { buildRow(cell, *row, idx); },
        [this](const auto& entry, int idx) { tapRow(entry, idx); });
    rows.pressedFrame = "itm.050.png";
    table_ = ListTable::show(
        this, std::move(rows),
        {.viewSize = {640, QVDM::sharedDM()->isTall ? 774.0f : 598.0f}, .position = {0, 260}, .depth = 3});
}

// Reaching the threshold exactly unlocks the good: with 500 needed, 499 points are locked and 500
// are not. An index past the end of the list counts as unlocked.
bool GBossShopLayer::isLocked(size_t idx) const {
    return idx < unlockPoints.size() && raidPoints < unlockPoints[idx];
}

void GBossShopLayer::buildRow(eng::TableViewCell* cell, const QVItemD& good, int idx) {
    const size_t k = static_cast<size_t>(idx);
    const bool locked = isLocked(k);
    ListCell::addFrame(cell, "itm.050.png", {320, 75});
    if (auto icon = QV::spriteItem(good.t, good.i)) {
        icon->setPosition({90, 75});
        cell->addChild(icon.get(), 1);
    }
    if (auto badge = QVGuildLayers::picture(QV::formatCd("res/010.%d.png", good.t))) {
        badge->setPosition({55, 120});
        cell->addChild(badge.get(), 2);
    }
    if (auto name = QV::MakeLabel(good.n, 34, {170, 75}, locked ? kLockedName : kGrey, 0))
        cell->addChild(name.get(), 3);
    if (auto tag = QV::MakeLabel("攻略戦限定トレード", 22, {610, 120}, kTag, 2)) cell->addChild(tag.get(), 4);
    // A locked row has k inside unlockPoints, because isLocked checked the range, so the lookup
    // below needs no check of its own.
    if (locked)
        if (auto lock = QV::MakeLabelD(QV::formatCs(kLockFormat, QV::toMoney(unlockPoints[k])), 26, {600, 30},
                                       kLockGrey, 2))
            cell->addChild(lock.get(), 5);
}

// Opening the popup is not refused while the hub is busy; the popup's own requests are.
void GBossShopLayer::tapRow(const eng::Ptr<QVItemD>& entry, int idx) {
    MainScene* h = hub();
    if (!h || isLocked(static_cast<size_t>(idx))) return;
    QVSM::playEffect("SE008.caf");
    if (eng::Ptr<GuildBossGoods> popup = GuildBossGoods::create(h, entry.get()))
        h->addChild(popup.get(), MainScene::kDetailDepth, kGoodsTag);
}

void GBossShopLayer::goTitle() {
    QV::goTitle();
}
