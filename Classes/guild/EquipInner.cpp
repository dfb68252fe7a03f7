#include "guild/EquipInner.h"

#include "core/AlertView.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVSM.h"
#include "guild/GuildEquip.h"
#include "guild/GuildPlateCell.h"
#include "guild/QVGuildLayers.h"

namespace {

std::string skillBadge(int et, int id) {
    if (id == 0 || (et != 1 && et != 2)) return {};
    return QV::formatCd(et == 1 ? "skb/a.%d.png" : "skb/d.%d.png", id);
}

} // namespace

eng::Ptr<EquipInner> EquipInner::create(GuildEquip* armoury) {
    eng::Ptr<EquipInner> popup(new EquipInner());
    if (!popup->init()) return nullptr;
    popup->armoury = eng::WeakPtr<GuildEquip>(armoury);
    return popup;
}

bool EquipInner::init() {
    if (!PopupView::init()) return false;
    title = "装備アイテム";
    popupHeight = 700;
    return true;
}

void EquipInner::onFirstEnter() {
    PopupView::onFirstEnter();
    scheduleOnce("equip", [this](float) { setEquip(); }, kOpenSeconds);
}

QVItemE* EquipInner::pieceAt(int idx) const {
    const eng::Ptr<QVItemEArray>& held = QVDM::sharedDM()->itemE;
    return held && idx >= 0 ? held->at(static_cast<size_t>(idx)) : nullptr;
}

int EquipInner::numberOfCellsInTableView(eng::TableView*) {
    const eng::Ptr<QVItemEArray>& held = QVDM::sharedDM()->itemE;
    return held ? static_cast<int>(held->size()) : 0;
}

void EquipInner::setEquip() {
    QVDM* dm = QVDM::sharedDM();
    if (dm->itemE && dm->itemE->size() > 0) {
        dm->sortItemE();
        if (eng::Ptr<eng::TableView> table = QV::MakeTable(this, {500, 700}, QV::cp(-250, -350))) {
            table->setDelegate(this);
            table->setTouchPriority(-131);
            addChild(table.get(), kContentDepth, kContentTag);
            table->reloadData();
        }
        return;
    }
    if (auto line = QV::MakeLabel(kMsgNone, 32, QV::cp(0, 50), QVGuildLayers::kGrey, 1)) addChild(line.get(), 1, kContentTag);
}

eng::Ptr<eng::TableViewCell> EquipInner::tableCellAtIndex(eng::TableView*, int idx) {
    QVItemE* piece = pieceAt(idx);
    if (!piece) return nullptr;
    eng::Ptr<GuildPlateCell> cell = GuildPlateCell::create("shp.091.png", {250, 70});
    if (piece->s > 0)
        if (auto worn = QVGuildLayers::picture("ite.002.png")) {
            worn->setAnchorPoint({1, 0.5f});
            worn->setPosition({503, 105});
            cell->addChild(worn.get(), 5);
        }
    if (auto icon = QV::spriteItem(piece)) {
        icon->setPosition({60, 70});
        if (piece->l > 0)
            if (auto plate = QVGuildLayers::picture("ite.003.png")) {
                plate->setPosition({60, -15});
                plate->setColor(QV::getEquipLvColor(piece->l));
                plate->setScale(0.7f);
                icon->addChild(plate.get());
                if (auto l = QV::MakeLabel(QV::formatCd("+%d", piece->l), 18, {60, -15}, {255, 255, 255}, 1)) icon->addChild(l.get(), 1);
            }
        cell->addChild(icon.get(), 5);
    }
    if (auto name = QV::MakeLabel(piece->n, 32, {120, 80}, QVGuildLayers::kGrey, 0)) cell->addChild(name.get(), 6);
    const std::pair<int, float> skills[] = {{piece->ma, 265}, {piece->a, 415}};
    for (const auto& [id, x] : skills)
        if (const std::string name = skillBadge(piece->et, id); !name.empty())
            if (auto badge = QVGuildLayers::picture(name)) {
                badge->setPosition({x, 35});
                cell->addChild(badge.get(), 6);
            }
    if (piece->fa == 1)
        if (auto favourite = eng::Sprite::create("itm/900.png")) {
            favourite->setPosition({30, 105});
            cell->addChild(favourite.get(), 0);
        }
    return cell;
}

void EquipInner::tableCellHighlight(eng::TableView*, eng::TableViewCell* cell) { GuildPlateCell::press(cell, true); }
void EquipInner::tableCellUnhighlight(eng::TableView*, eng::TableViewCell* cell) { GuildPlateCell::press(cell, false); }

void EquipInner::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    QVItemE* piece = pieceAt(cell ? cell->getIdx() : -1);
    if (!piece) return;
    chosenPiece = eng::Ptr<QVItemE>(piece);
    QVSM::playEffect("SE009.caf");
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
    if (owner && !owner->goEquipIN(chosenPiece.get())) return;
    onClose();
}

void EquipInner::onClose() {
    removeChildByTag(kContentTag);
    PopupView::onClose();
}
