/*
 * Shows the equipment stored with the guild and handles its deposit and withdrawal. First entry
 * requests the list; later goEquipIN and goEquipOUT, called with a piece, send its id through
 * post. All replies meet in compRequest, which updates the shared data and hands the returned list
 * to setEquip. That method rebuilds storedList, both counters and the state of the deposit button,
 * while the table itself is created once and then only reloaded.
 */
#include "guild/GuildEquip.h"

#include "core/AlertView.h"
#include "core/ListCell.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVItemE.h"
#include "core/QVSM.h"
#include "guild/EquipDetail.h"
#include "guild/EquipInner.h"
#include "guild/QVGuild.h"
#include "hub/MainScene.h"
#include "widgets/ListTable.h"

namespace {

constexpr eng::Color3B kNoteColour{42, 122, 151};

} // namespace

eng::Ptr<GuildEquip> GuildEquip::create() {
    eng::Ptr<GuildEquip> layer(new GuildEquip());
    return layer->init() ? layer : nullptr;
}

void GuildEquip::onFirstEnter() {
    if (!guildLayer.get() || !getGuild() || !hub()) return;
    if (auto header = picture("gldx.101.png")) {
        header->setPosition(QV::cpT(-212, 302));
        addChild(header.get(), 5);
    }
    depositButton =
        SpriteMenuAtlas::create("gldx.103.png", "gldx.103_o.png", [this](eng::Node*) { setEquipIn(); });
    if (depositButton) {
        depositButton->setPosition(QV::cpT(100, 302));
        // Disabled until the first list arrives, because only setEquip can compare the count with
        // the capacity.
        depositButton->setEnable(false);
        addChild(depositButton.get(), 100);
    }
    QVGuildLayers::post(this, hub(), QVRequest("%s/guildex/elist"), &GuildEquip::compRequest);
}

void GuildEquip::onExit() {
    storedList.clear();
    // The table outlives the cleared list, so it is reloaded at once and keeps no rows for pieces
    // that are gone.
    if (storedTable) storedTable->reloadData();
    QVGuildLayers::onExit();
}

void GuildEquip::setEquip(const eng::JsonValue& lst) {
    if (depositButton) depositButton->setEnable(false);
    storedList.clear();
    // The labels of the previous call are removed by tag; otherwise new numbers would be drawn
    // over the old ones.
    for (int tag : {kEmptyTag, kCountTag, kCapacityTag}) removeChildByTag(tag);
    QVGuild* guild = getGuild();
    // Without a guild the capacity is 0, which also keeps the deposit button disabled.
    const int capacity = guild ? guild->q : 0;
    if (auto label = QV::MakeLabel(QV::toS(capacity), 30, QV::cpT(-130, 273), kGrey, 2))
        addChild(label.get(), 6, kCapacityTag);
    for (size_t k = 0; k < lst.size(); ++k)
        if (eng::Ptr<QVItemD> piece = QVItemD::create(lst[k])) storedList.push_back(piece);
    const int count = static_cast<int>(storedList.size());
    if (auto label = QV::MakeLabel(QV::toS(count), 32, QV::cpT(-230, 275), kGrey, 2))
        addChild(label.get(), 6, kCountTag);
    // With a capacity of 30, 29 pieces leave the button enabled and 30 disable it.
    if (depositButton) depositButton->setEnable(count < capacity);
    if (count == 0) {
        if (auto line = QV::MakeLabel(kMsgEmpty, 38, QV::cp(0, 100), kGrey, 1))
            addChild(line.get(), 1, kEmptyTag);
        // A table from an earlier call still has rows after the last piece is taken out, so it is
        // reloaded here too.
        if (storedTable) storedTable->reloadData();
        return;
    }
    // Built with the first list that has a piece. Its rows are drawn from storedList, so later
    // calls change that list and reload.
    if (!storedTable) {
        const float height = QVDM::sharedDM()->isTall ? 620 : 444;
        ListTable::Rows rows = ListTable::over(
            storedList, {640, 150},
            [this](eng::TableViewCell* cell, const auto& row, int) { buildRow(cell, *row); },
            [this](const auto& entry, int) { tapRow(entry); });
        rows.pressedFrame = "itm.050.png";
        storedTable = ListTable::create(std::move(rows), {640, height}, {0, 260});
        if (!storedTable) return;
        addChild(storedTable, 3);
    }
    storedTable->reloadData();
}

void GuildEquip::buildRow(eng::TableViewCell* cell, const QVItemD& piece) {
    ListCell::addFrame(cell, "itm.050.png", {320, 75});
    if (auto icon = QV::spriteItem(&piece)) {
        icon->setPosition({90, 75});
        // Only a piece with el above 0 gets the plate, tinted by that value and labelled, for
        // example, "+3". Both are children of the icon and placed relative to it.
        if (piece.el > 0)
            if (auto plate = picture("ite.003.png")) {
                plate->setPosition({80, -15});
                plate->setColor(QV::getEquipLvColor(piece.el));
                plate->setScale(0.8f);
                icon->addChild(plate.get(), 3);
                if (auto l = QV::MakeLabel(QV::formatCd("+%d", piece.el), 20, {80, -15}, {255, 255, 255}, 1))
                    icon->addChild(l.get(), 4);
            }
        cell->addChild(icon.get(), 5);
    }
    if (auto name = QV::MakeLabel(piece.n, 32, {180, 85}, kGrey, 0)) cell->addChild(name.get(), 6);
    // Each skill has its own fixed x, so the second badge stays at 535 even when the first is
    // missing.
    const std::pair<int, float> skills[] = {{piece.a1, 385}, {piece.a2, 535}};
    for (const auto& [id, x] : skills)
        if (const std::string name = QVItemE::skillBadge(piece.et, id); !name.empty())
            if (auto badge = picture(name)) {
                badge->setPosition({x, 35});
                cell->addChild(badge.get(), 6);
            }
    if (auto note = QV::MakeLabel(piece.f, 26, {615, 120}, kNoteColour, 2)) cell->addChild(note.get(), 6);
}

void GuildEquip::tapRow(const eng::Ptr<QVItemD>& entry) {
    MainScene* h = hub();
    if (!h) return;
    QVSM::playEffect("SE008.caf");
    // The detail view receives this screen along with the piece, and is added to the hub so that
    // it lies above the guild layers.
    if (eng::Ptr<EquipDetail> detail = EquipDetail::create(this, entry.get()))
        h->addChild(detail.get(), MainScene::kDetailDepth);
}

void GuildEquip::setEquipIn() {
    MainScene* h = hub();
    if (isBusy(h)) return;
    if (eng::Ptr<EquipInner> popup = EquipInner::create(this))
        h->addChild(popup.get(), MainScene::kDetailDepth);
}

// False tells the caller that nothing was sent, either for want of a piece or because the hub is
// busy. goEquipIN follows the same rule.
bool GuildEquip::goEquipOUT(QVItemD* piece) {
    if (!piece || isBusy(hub())) return false;
    return post("%s/guildex/eout", piece->x);
}

bool GuildEquip::goEquipIN(QVItemE* piece) {
    if (!piece || isBusy(hub())) return false;
    return post("%s/guildex/ein", piece->x);
}

// Both directions differ only in path; the body is the piece's id, such as "i=12".
bool GuildEquip::post(const char* path, int id) {
    return QVGuildLayers::post(this, hub(), QVRequest(path, "i=" + QV::toS(id)), &GuildEquip::compRequest);
}

bool GuildEquip::compRequest(QVReply& reply) {
    QVDM* dm = QVDM::sharedDM();
    const char* message = nullptr;
    if (reply.is("ELIST_OK")) {
        dm->setUser(reply["usr"]);
        // The guild record has to be renewed before setEquip below, which reads the capacity from
        // it.
        setGuild(reply["gld"]);
    } else if (reply.is("EOUT_OK")) {
        dm->setItemCount(reply["get"]);
        message = kMsgOut;
    } else if (reply.is("EOUT_NG")) {
        message = kMsgOutFailed;
    } else if (reply.is("EIN_OK")) {
        dm->setItemCount(reply["get"]);
        message = kMsgIn;
    } else if (reply.is("EIN_NG")) {
        message = kMsgInFailed;
    } else {
        return false;
    }
    // Refused deposits and withdrawals redraw the list as well, so the screen follows the server's
    // state. An unknown reply has already returned and leaves the screen untouched.
    setEquip(reply["lst"]);
    if (message) AlertView::show(hub(), message);
    return true;
}
