/*
 * Gives the item box's tabs their common parts: opening a detail, and switching between a grid and
 * an empty-list label. The two are found by tag rather than kept in fields, and each show method
 * removes the other's node, so they do not stand together.
 */
#include "items/ItemChild.h"

#include "core/IconTable.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVSM.h"
#include "hub/MainScene.h"
#include "items/ItemDetail.h"
#include "items/ItemLayer.h"

namespace {
constexpr eng::Color3B kGrey{80, 80, 80};
} // namespace

void ItemChild::onEnter() {
    eng::Layer::onEnter();
    // Null when the parent is no ItemLayer; openDetail then finds no hub and does nothing.
    itemLayer_ = dynamic_cast<ItemLayer*>(realParent());
}

void ItemChild::openDetail(QVItemNode* record) {
    ItemLayer* box = itemLayer_.get();
    MainScene* hub = box ? box->getHub() : nullptr;
    // While a request is out the detail could not send its own, and would wait for ever.
    if (!hub || !record || hub->isBusy()) return;
    QVSM::playEffect("SE009.caf");
    if (eng::Ptr<ItemDetail> detail = ItemDetail::create(this, record))
        hub->addChild(detail.get(), MainScene::kDetailDepth);
}

void ItemChild::showGrid(IconTableDelegate* delegate, const char* background, float columns) {
    removeChildByTag(kEmptyTag);
    removeChildByTag(kGridTag);
    const float height = QVDM::sharedDM()->isTall ? 823 : 647;
    eng::Ptr<IconTable> grid = IconTable::create(delegate, {600, height});
    if (!grid) return;
    grid->setPosition({30, 100});
    // Background and columns are set before updateTableIcon, which fills the grid.
    grid->backgroundFile = background;
    grid->columns = columns;
    addChild(grid.get(), 1, kGridTag);
    grid->updateTableIcon(false);
}

void ItemChild::refreshGrid(IconTableDelegate* delegate, const char* background, float columns, int count) {
    if (count <= 0) return;
    // The cast also fails for a node of another class under this tag; showGrid then replaces it.
    if (auto* grid = dynamic_cast<IconTable*>(getChildByTag(kGridTag)))
        grid->updateTableIcon(false);
    else
        showGrid(delegate, background, columns);
}

void ItemChild::showEmpty(const char* text) {
    removeChildByTag(kGridTag);
    // A label already there is kept, so repeated refreshes do not stack labels.
    if (getChildByTag(kEmptyTag)) return;
    if (eng::Ptr<eng::LabelTTF> label = QV::MakeLabel(text, 38, QV::cp(0, 100), kGrey, 1))
        addChild(label.get(), 1, kEmptyTag);
}
