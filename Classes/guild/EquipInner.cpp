/*
 * Lists the player's own equipment in a popup and deposits the piece that is tapped and confirmed.
 * onOpened fills the popup through setEquip, which sorts the shared list and gives the table
 * callbacks that read that same list by row number. A tap goes through tapRow, which refuses some
 * pieces and asks about the others; the yes leads to goEquipOut, which passes the remembered piece
 * to the armoury and closes the popup unless the armoury refuses.
 */
#include "guild/EquipInner.h"

#include "core/AlertView.h"
#include "core/ListCell.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVItemE.h"
#include "core/QVSM.h"
#include "guild/GuildEquip.h"
#include "guild/QVGuildLayers.h"
#include "widgets/ListTable.h"

eng::Ptr<EquipInner> EquipInner::create(GuildEquip* armoury) {
    eng::Ptr<EquipInner> popup(new EquipInner());
    if (!popup->init()) return nullptr;
    popup->armoury = eng::WeakPtr<GuildEquip>(armoury);
    return popup;
}

void EquipInner::onOpened() {
    setEquip();
}

QVItemE* EquipInner::pieceAt(int idx) const {
    const eng::Ptr<QVItemEArray>& held = QVDM::sharedDM()->itemE;
    // A negative index is stopped before the cast, which would turn it into a huge unsigned
    // position.
    return held && idx >= 0 ? held->at(static_cast<size_t>(idx)) : nullptr;
}

int EquipInner::rowCount() const {
    const eng::Ptr<QVItemEArray>& held = QVDM::sharedDM()->itemE;
    return held ? static_cast<int>(held->size()) : 0;
}

void EquipInner::setEquip() {
    QVDM* dm = QVDM::sharedDM();
    if (dm->itemE && dm->itemE->size() > 0) {
        // The sort has to come before the table is filled: a row number is a position in this
        // list, so a later reordering would make drawn rows and taps point at different pieces.
        dm->sortItemE();
        ListTable::Rows rows;
        rows.count = [this] { return rowCount(); };
        rows.cellSize = {500, 140};
        rows.build = [this](eng::TableViewCell* cell, int idx) { buildRow(cell, idx); };
        rows.tap = [this](int idx, eng::TableViewCell*) { tapRow(idx); };
        rows.pressedFrame = "shp.091.png";
        ListTable::fillPopup(this, std::move(rows), kContentTag);
        return;
    }
    // The line takes the same tag that the table is given, so onClose can clear either with one
    // call.
    if (auto line = QV::MakeLabel(kMsgNone, 32, QV::cp(0, 50), QVGuildLayers::kGrey, 1))
        addChild(line.get(), 1, kContentTag);
}

void EquipInner::buildRow(eng::TableViewCell* cell, int idx) {
    QVItemE* piece = pieceAt(idx);
    if (!piece) return;
    ListCell::addFrame(cell, "shp.091.png", {250, 70});
    if (piece->s > 0)
        if (auto worn = QVGuildLayers::picture("ite.002.png")) {
            worn->setAnchorPoint({1, 0.5f});
            worn->setPosition({503, 105});
            cell->addChild(worn.get(), 5);
        }
    if (auto icon = QV::spriteItem(piece)) {
        icon->setPosition({60, 70});
        // Plate and level text are children of the icon, so their positions count from the icon
        // and not from the cell.
        if (piece->l > 0)
            if (auto plate = QVGuildLayers::picture("ite.003.png")) {
                plate->setPosition({60, -15});
                plate->setColor(QV::getEquipLvColor(piece->l));
                plate->setScale(0.7f);
                icon->addChild(plate.get());
                if (auto l = QV::MakeLabel(QV::formatCd("+%d", piece->l), 18, {60, -15}, {255, 255, 255}, 1))
                    icon->addChild(l.get(), 1);
            }
        cell->addChild(icon.get(), 5);
    }
    if (auto name = QV::MakeLabel(piece->n, 32, {120, 80}, QVGuildLayers::kGrey, 0))
        cell->addChild(name.get(), 6);
    const std::pair<int, float> skills[] = {{piece->ma, 265}, {piece->a, 415}};
    // An empty badge name means no picture, and the other badge keeps its own column at 265 or
    // 415.
    for (const auto& [id, x] : skills)
        if (const std::string name = QVItemE::skillBadge(piece->et, id); !name.empty())
            if (auto badge = QVGuildLayers::picture(name)) {
                badge->setPosition({x, 35});
                cell->addChild(badge.get(), 6);
            }
    if (piece->fa == 1)
        if (auto favourite = eng::Sprite::create("itm/900.png")) {
            favourite->setPosition({30, 105});
            cell->addChild(favourite.get(), 0);
        }
}

void EquipInner::tapRow(int idx) {
    QVItemE* piece = pieceAt(idx);
    if (!piece) return;
    // The confirmation acts on this held piece and not on the row number, so a change to the list
    // while the dialog is open cannot switch the piece.
    chosenPiece = eng::Ptr<QVItemE>(piece);
    QVSM::playEffect("SE009.caf");
    // The worn test comes first, so a piece that is both worn and a favourite gets the message
    // about being worn.
    if (piece->s > 0) {
        AlertView::show(this, kMsgWorn);
    } else if (piece->fa == 1) {
        AlertView::show(this, kMsgFavourite);
    } else {
        AlertView::ask(this, QV::formatCs(kMsgAskIn, piece->n), [self = eng::WeakPtr<EquipInner>(this)] {
            if (EquipInner* me = self.get()) me->goEquipOut();
        });
    }
}

void EquipInner::goEquipOut() {
    // Refused while the hub is busy: the list stays open for another try.
    GuildEquip* owner = armoury.get();
    // With the armoury gone there is nobody to ask, and the popup just closes.
    if (owner && !owner->goEquipIN(chosenPiece.get())) return;
    onClose();
}

void EquipInner::onClose() {
    // The content goes before the base class runs its own closing.
    removeChildByTag(kContentTag);
    PopupView::onClose();
}
