/*
 * Sells guild upgrades paid from the guild's funds. Entering requests the list, and setShop turns
 * the reply into a table or an empty line. A tap stores the row in chosenUpgrade and asks for
 * confirmation; goBuy then posts that row's id. Both requests end in compRequest, and a purchase
 * answers with a new guild record and a new list, so the table is rebuilt from server data instead
 * of being edited locally.
 */
#include "guild/GuildShop.h"

#include "core/AlertView.h"
#include "core/ListCell.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "guild/QVGuild.h"
#include "hub/MainScene.h"
#include "widgets/ListTable.h"

eng::Ptr<GuildShop> GuildShop::create() {
    eng::Ptr<GuildShop> layer(new GuildShop());
    return layer->init() ? layer : nullptr;
}

// Also decides what can be bought: tapRow stops when this returns null, and buildRow then leaves
// the title off.
const char* GuildShop::titleOf(int kind) {
    if (kind == QVGshop::kTradeUnlock) return "トレードアイテム解放";
    if (kind == QVGshop::kArmouryCapacity) return "武器庫上限アップ";
    return nullptr;
}

void GuildShop::onFirstEnter() {
    // The shop works on the guild held by the guild screen, so without that screen, its guild or
    // the hub no request is sent.
    if (!guildLayer.get() || !getGuild() || !hub()) return;
    QVGuildLayers::post(this, hub(), QVRequest("%s/guildex/shop"), &GuildShop::compRequest);
}

void GuildShop::onExit() {
    removeChildByTag(kContentTag);
    upgradeList.clear();
    chosenUpgrade = nullptr;
    QVGuildLayers::onExit();
}

void GuildShop::setShop(const eng::JsonValue& lst) {
    // The table and the empty line share one tag, so this removes whichever the previous call
    // left. Without it a new list would be drawn over the old one.
    removeChildByTag(kContentTag);
    if (!lst.isArray() || lst.size() == 0) {
        if (auto line = QV::MakeLabel(kMsgEmpty, 38, QV::cp(0, 100), kGrey, 1))
            addChild(line.get(), 3, kContentTag);
        return;
    }
    upgradeList.clear();
    for (size_t k = 0; k < lst.size(); ++k)
        if (eng::Ptr<QVGshop> row = QVGshop::create(lst[k])) upgradeList.push_back(row);
    // Tall screens have room for a longer table, 774 instead of 598.
    const float height = QVDM::sharedDM()->isTall ? 774 : 598;
    ListTable::Rows rows = ListTable::over(
        upgradeList, {640, 140},
        [this](eng::TableViewCell* cell, const auto& row, int) { buildRow(cell, *row); },
        [this](const auto& entry, int) { tapRow(entry); });
    rows.pressedFrame = "itm.050.png";
    ListTable::show(this, std::move(rows),
                    {.viewSize = {640, height}, .position = {0, 260}, .depth = 3, .tag = kContentTag});
}

void GuildShop::buildRow(eng::TableViewCell* cell, const QVGshop& row) {
    ListCell::addFrame(cell, "itm.050.png", {320, 75});
    if (row.t == QVGshop::kTradeUnlock) {
        if (auto icon = QV::spriteItem(row.gt, row.gi)) {
            icon->setPosition({90, 75});
            cell->addChild(icon.get(), 5);
        }
        // The badge picture is chosen by the item's kind: a gt of 2 gives "res/010.2.png".
        if (auto badge = picture(QV::formatCd("res/010.%d.png", row.gt))) {
            badge->setPosition({55, 120});
            cell->addChild(badge.get(), 7);
        }
        if (auto note = QV::MakeLabel("ギルドトレードショップ", 22, {610, 120}, {42, 122, 151}, 2))
            cell->addChild(note.get(), 6);
    } else if (row.t == QVGshop::kArmouryCapacity) {
        if (auto icon = picture("gld/102.png")) {
            icon->setPosition({90, 75});
            if (auto plate = picture("ite.003.png")) {
                plate->setPosition({80, -15});
                // The plate's colour level is a fifth of the capacity value, so 50 takes the
                // colour of level 10.
                plate->setColor(QV::getEquipLvColor(row.v / 5));
                icon->addChild(plate.get(), 3);
            }
            if (auto value = QV::MakeLabel(QV::toS(row.v), 28, {80, -15}, {255, 255, 255}, 1))
                icon->addChild(value.get(), 4);
            cell->addChild(icon.get(), 5);
        }
        if (auto note = QV::MakeLabel("ギルド武器庫", 22, {610, 120}, {155, 61, 77}, 2))
            cell->addChild(note.get(), 6);
    }
    if (const char* title = titleOf(row.t))
        if (auto label = QV::MakeLabel(title, 34, {170, 75}, kGrey, 0)) cell->addChild(label.get(), 6);
    if (auto price =
            QV::MakeLabel(QV::formatCs("費用 %sqv", QV::toMoney(row.m)), 26, {600, 30}, {140, 140, 140}, 2))
        cell->addChild(price.get(), 6);
}

void GuildShop::tapRow(const eng::Ptr<QVGshop>& entry) {
    // Kept in a field because the confirmation callback carries only a weak pointer to the shop;
    // goBuy reads the choice from here.
    chosenUpgrade = entry;
    QVSM::playEffect("SE008.caf");
    const char* title = titleOf(chosenUpgrade->t);
    if (!title) return;
    QVGuild* guild = getGuild();
    // Shows the price beside the guild's current funds, with 0 if the guild is gone. Nothing
    // compares the two here: a shortage comes back from the server as SBUY_NG.
    const std::string text = std::string("\n「") + title + "」\nを購入しますか？\n\n費用 " +
                             QV::toMoney(chosenUpgrade->m) + "qv\nギルド資金 " +
                             QV::toMoney(guild ? guild->pm : 0) + "qv";
    AlertView::ask(hub(), text, [self = eng::WeakPtr<GuildShop>(this)] {
        if (GuildShop* me = self.get()) me->goBuy();
    });
}

void GuildShop::goBuy() {
    // The hub may have become busy while the question was open; the purchase is then dropped and
    // has to be tapped again.
    if (!chosenUpgrade || isBusy(hub())) return;
    QVGuildLayers::post(this, hub(), QVRequest("%s/guildex/sbuy", "i=" + QV::toS(chosenUpgrade->x)),
                        &GuildShop::compRequest);
}

// Serves both the list request and the purchase, told apart by the reply code. An unknown code
// returns false and changes nothing.
bool GuildShop::compRequest(QVReply& reply) {
    if (reply.is("SHOP_OK")) {
        QVDM::sharedDM()->setUser(reply["usr"]);
        setShop(reply["lst"]);
    } else if (reply.is("SBUY_OK")) {
        setGuild(reply["gld"]);
        setShop(reply["lst"]);
        AlertView::show(hub(), kMsgBought);
    } else if (reply.is("SBUY_NG")) {
        // A refusal still brings the current guild record, so the next question shows up-to-date
        // funds. The table stays as it is.
        setGuild(reply["gld"]);
        AlertView::show(hub(), kMsgShort);
    } else {
        return false;
    }
    return true;
}
