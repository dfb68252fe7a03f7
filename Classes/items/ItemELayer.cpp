/*
 * Shows the equipment pieces of the data manager as a scrolling table, or a message when there are
 * none. The table's callbacks keep no copy of a piece: they look it up by row index in list_ each
 * time they run. A refresh therefore only has to replace list_ and reload the table that is
 * already there. A tap goes through tapRow, which checks the box's current tab before the detail
 * opens.
 */
#include "items/ItemELayer.h"

#include "core/ListCell.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVItemE.h"
#include "eng/FileUtils.h"
#include "eng/SpriteFrameCache.h"
#include "hub/MainScene.h"
#include "items/ItemLayer.h"
#include "widgets/ListTable.h"

namespace {

constexpr const char* kRow = "itm.050.png";
constexpr const char* kRowWorn = "itm.050_oo.png";
constexpr const char* kRowPressed = "itm.050_o.png";

// A skill badge; none for another type or a missing picture.
eng::Ptr<eng::Sprite> badge(int et, int skill) {
    const std::string name = QVItemE::skillBadge(et, skill);
    return name.empty() ? nullptr : eng::Sprite::create(name);
}

// One equipment row: its wearer, level, name, abilities and favourite mark.
void buildRow(eng::Node* cell, const QVItemE& e) {
    // A piece with s at 0 is unworn and gets the plain frame; the press callback in show() makes
    // the same choice, so the two must stay in step.
    eng::Ptr<eng::Sprite> bg = ListCell::addFrame(cell, e.s == 0 ? kRow : kRowWorn, {320, 75});
    if (e.s >= 1) {
        QVDM* dm = QVDM::sharedDM();
        const int wearer = e.wearerTx();
        // The data manager's own mob is marked with a picture, another wearer by name. A wearer
        // that getMobWithTruePrio doesn't find leaves the row without either.
        if (dm->mob && wearer == dm->mob->tx) {
            if (eng::Ptr<eng::Sprite> mark = eng::Sprite::createWithSpriteFrameName("ite.002.png")) {
                mark->setAnchorPoint({1, 0.5f});
                mark->setPosition({623, 110});
                cell->addChild(mark, 5);
            }
        } else if (eng::Ptr<QVMob> beast = dm->getMobWithTruePrio(wearer)) {
            if (eng::Ptr<eng::LabelTTF> name =
                    QV::MakeLabel(QV::formatCs("%s が装備中", beast->n), 24, {600, 120}, {140, 140, 140}, 2))
                cell->addChild(name, 6);
        }
    }
    if (eng::Ptr<eng::Sprite> picture = QV::spriteItem(&e)) {
        picture->setPosition({90, 75});
        // The plate and the "+" text are children of the picture, so their positions are relative
        // to it, and without a picture no level shows. Level 0 shows none.
        if (e.l > 0) {
            if (eng::Ptr<eng::Sprite> plate = eng::Sprite::createWithSpriteFrameName("ite.003.png")) {
                plate->setPosition({80, -15});
                plate->setColor(QV::getEquipLvColor(e.l));
                plate->setScale(0.8f);
                picture->addChild(plate, 3);
            }
            if (eng::Ptr<eng::LabelTTF> level =
                    QV::MakeLabel(QV::formatCd("+%d", e.l), 20, {80, -15}, eng::colors::kWhite, 1))
                picture->addChild(level, 4);
        }
        cell->addChild(picture, 5);
    }
    if (eng::Ptr<eng::LabelTTF> name = QV::MakeLabel(e.n, 32, {180, 85}, {80, 80, 80}))
        cell->addChild(name, 5);
    if (eng::Ptr<eng::Sprite> first = badge(e.et, e.ma)) {
        first->setPosition({385, 35});
        cell->addChild(first, 5);
    }
    if (eng::Ptr<eng::Sprite> second = badge(e.et, e.a)) {
        second->setPosition({535, 35});
        cell->addChild(second, 5);
    }
    if (e.fa == 1 && bg)
        if (eng::Ptr<eng::Sprite> fav = eng::Sprite::create("itm/900.png")) {
            // Placed from the frame's own height, so the mark keeps its distance to the top edge
            // if the picture's size changes.
            fav->setPosition({30, bg->getContentSize().height - 30});
            fav->setScale(0.7f);
            bg->addChild(fav, 50);
        }
}

} // namespace

eng::Ptr<ItemELayer> ItemELayer::create() {
    return eng::initialized(new ItemELayer());
}

void ItemELayer::onFirstEnter() {
    list_ = QVDM::sharedDM()->itemE;
    // Sorting happens only here, on entering; setRefresh shows the pieces in the order the manager
    // has them by then.
    if (list_ && list_->size() > 0) QVDM::sharedDM()->sortItemE();
    show();
}

void ItemELayer::show() {
    if (!list_ || list_->size() == 0) {
        showEmpty(kMsgEmpty);
        return;
    }
    // An existing table is reloaded, not rebuilt; its row count and rows come from list_ as it is
    // now.
    if (auto* table = dynamic_cast<eng::TableView*>(getChildByTag(kGridTag))) {
        table->reloadData();
        return;
    }
    removeChildByTag(kEmptyTag);
    const float height = QVDM::sharedDM()->isTall ? 823 : 647;
    ListTable::Rows rows;
    rows.count = [this] { return list_ ? static_cast<int>(list_->size()) : 0; };
    rows.cellSize = {kRowWidth, kRowHeight};
    rows.build = [this](eng::TableViewCell* cell, int idx) {
        if (const QVItemE* piece = pieceAt(idx)) buildRow(cell, *piece);
    };
    rows.tap = [this](int idx, eng::TableViewCell*) { tapRow(idx); };
    rows.press = [this](eng::TableViewCell* cell, bool pressed) {
        // On release the frame goes back to what the piece's state asks for: a worn piece goes
        // from itm.050_o.png to itm.050_oo.png, an unworn one to itm.050.png.
        if (const QVItemE* piece = pieceAt(cell->getIdx()))
            ListCell::showFrame(cell, pressed ? kRowPressed : piece->s != 0 ? kRowWorn : kRow);
    };
    ListTable::show(this, std::move(rows),
                    {.viewSize = {640, height}, .position = {0, 100}, .depth = 1, .tag = kGridTag});
}

void ItemELayer::setRefresh() {
    list_ = QVDM::sharedDM()->itemE;
    show();
}

QVItemE* ItemELayer::pieceAt(int idx) const {
    // A negative index or a missing list gives null, which the callers treat as no row.
    return list_ && idx >= 0 ? list_->at(static_cast<size_t>(idx)) : nullptr;
}

void ItemELayer::tapRow(int idx) {
    QVItemE* piece = pieceAt(idx);
    ItemLayer* box = itemLayer();
    // Dead while the wardrobe request is out: the box's tab is already the wardrobe's.
    if (!piece || !box || box->currentTab() != ItemLayer::kTabEquipment) return;
    openDetail(piece);
}
