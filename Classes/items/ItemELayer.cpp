#include "items/ItemELayer.h"

#include "core/QV.h"
#include "core/QVDM.h"
#include "eng/FileUtils.h"
#include "eng/SpriteFrameCache.h"
#include "eng/TableViewCell.h"
#include "items/ItemLayer.h"
#include "hub/MainScene.h"

namespace {

constexpr int kBackgroundTag = 1;
constexpr const char* kRow = "itm.050.png";
constexpr const char* kRowWorn = "itm.050_oo.png";
constexpr const char* kRowPressed = "itm.050_o.png";

// One equipment row; it keeps its piece so that it can put back the right background.
class ItemECell : public eng::TableViewCell {
  public:
    static eng::Ptr<ItemECell> create(const QVItemE& piece) {
        eng::Ptr<ItemECell> cell(new ItemECell());
        if (!cell->init()) return nullptr;
        cell->worn_ = piece.s != 0;
        cell->build(piece);
        return cell;
    }
    void setPressed(bool pressed) {
        if (auto* bg = dynamic_cast<eng::Sprite*>(getChildByTag(kBackgroundTag)))
            bg->setSpriteFrame(pressed ? kRowPressed : worn_ ? kRowWorn : kRow);
    }
    const char* kindName() const override { return "ItemECell"; }

  private:
    // A skill badge "skb/a.N.png" (attack) or "skb/d.N.png" (defence); none for another type or
    // a missing picture.
    static eng::Ptr<eng::Sprite> badge(int et, int skill) {
        if (skill == 0 || (et != QVItemE::kAttack && et != QVItemE::kDefence)) return nullptr;
        const char* format = et == QVItemE::kAttack ? "skb/a.%d.png" : "skb/d.%d.png";
        return eng::Sprite::create(QV::formatCd(format, skill));
    }

    void build(const QVItemE& e) {
        eng::Ptr<eng::Sprite> bg = eng::Sprite::createWithSpriteFrameName(e.s == 0 ? kRow : kRowWorn);
        if (bg) {
            bg->setPosition({320, 75});
            addChild(bg.get(), 0, kBackgroundTag);
        }
        if (e.s >= 1) {
            QVDM* dm = QVDM::sharedDM();
            const int wearer = e.wearerTx();
            if (dm->mob && wearer == dm->mob->tx) {
                if (eng::Ptr<eng::Sprite> mark = eng::Sprite::createWithSpriteFrameName("ite.002.png")) {
                    mark->setAnchorPoint({1, 0.5f});
                    mark->setPosition({623, 110});
                    addChild(mark.get(), 5);
                }
            } else if (eng::Ptr<QVMob> beast = dm->getMobWithTruePrio(wearer)) {
                if (eng::Ptr<eng::LabelTTF> name =
                        QV::MakeLabel(QV::formatCs("%s が装備中", beast->n), 24, {600, 120}, {140, 140, 140}, 2))
                    addChild(name.get(), 6);
            }
        }
        if (eng::Ptr<eng::Sprite> picture = QV::spriteItem(&e)) {
            picture->setPosition({90, 75});
            if (e.l > 0) {
                if (eng::Ptr<eng::Sprite> plate = eng::Sprite::createWithSpriteFrameName("ite.003.png")) {
                    plate->setPosition({80, -15});
                    plate->setColor(QV::getEquipLvColor(e.l));
                    plate->setScale(0.8f);
                    picture->addChild(plate.get(), 3);
                }
                if (eng::Ptr<eng::LabelTTF> level =
                        QV::MakeLabel(QV::formatCd("+%d", e.l), 20, {80, -15}, eng::colors::kWhite, 1))
                    picture->addChild(level.get(), 4);
            }
            addChild(picture.get(), 5);
        }
        if (eng::Ptr<eng::LabelTTF> name = QV::MakeLabel(e.n, 32, {180, 85}, {80, 80, 80}))
            addChild(name.get(), 5);
        if (eng::Ptr<eng::Sprite> first = badge(e.et, e.ma)) {
            first->setPosition({385, 35});
            addChild(first.get(), 5);
        }
        if (eng::Ptr<eng::Sprite> second = badge(e.et, e.a)) {
            second->setPosition({535, 35});
            addChild(second.get(), 5);
        }
        if (e.fa == 1 && bg)
            if (eng::Ptr<eng::Sprite> fav = eng::Sprite::create("itm/900.png")) {
                fav->setPosition({30, bg->getContentSize().height - 30});
                fav->setScale(0.7f);
                bg->addChild(fav.get(), 50);
            }
    }

    bool worn_ = false;
};

} // namespace

eng::Ptr<ItemELayer> ItemELayer::create() {
    return eng::initialized(new ItemELayer());
}

void ItemELayer::onFirstEnter() {
    list_ = QVDM::sharedDM()->itemE;
    if (list_ && list_->size() > 0) QVDM::sharedDM()->sortItemE();
    show();
}

void ItemELayer::show() {
    if (numberOfCellsInTableView(nullptr) == 0) {
        showEmpty(kMsgEmpty);
        return;
    }
    if (auto* table = dynamic_cast<eng::TableView*>(getChildByTag(kGridTag))) {
        table->reloadData();
        return;
    }
    removeChildByTag(kEmptyTag);
    const float height = QVDM::sharedDM()->isTall ? 823 : 647;
    eng::Ptr<eng::TableView> table = QV::MakeTable(this, {640, height}, {0, 100});
    if (!table) return;
    table->setDelegate(this);
    addChild(table.get(), 1, kGridTag);
    table->reloadData();
}

void ItemELayer::setRefresh() {
    list_ = QVDM::sharedDM()->itemE;
    show();
}

int ItemELayer::numberOfCellsInTableView(eng::TableView*) { return list_ ? static_cast<int>(list_->size()) : 0; }

eng::Ptr<eng::TableViewCell> ItemELayer::tableCellAtIndex(eng::TableView*, int idx) {
    const QVItemE* piece = list_ && idx >= 0 ? list_->at(static_cast<size_t>(idx)) : nullptr;
    if (!piece) return nullptr;
    eng::Ptr<ItemECell> cell = ItemECell::create(*piece);
    return cell;
}

void ItemELayer::tableCellHighlight(eng::TableView*, eng::TableViewCell* cell) {
    if (auto* row = dynamic_cast<ItemECell*>(cell)) row->setPressed(true);
}

void ItemELayer::tableCellUnhighlight(eng::TableView*, eng::TableViewCell* cell) {
    if (auto* row = dynamic_cast<ItemECell*>(cell)) row->setPressed(false);
}

void ItemELayer::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    const int idx = cell ? cell->getIdx() : -1;
    QVItemE* piece = list_ && idx >= 0 ? list_->at(static_cast<size_t>(idx)) : nullptr;
    ItemLayer* box = itemLayer();
    // Dead while the wardrobe request is out: the box's tab is already the wardrobe's.
    if (!piece || !box || box->currentTab() != ItemLayer::kTabEquipment) return;
    openDetail(piece);
}
