#include "items/ShopList.h"

#include "core/QV.h"
#include "core/QVSM.h"
#include "hub/MainScene.h"
#include "items/QVShopList.h"
#include "items/ShopArt.h"

namespace {

constexpr eng::Color3B kGrey{80, 80, 80};
constexpr int kBackTag = ShopArt::kBackTag, kPictureTag = 2, kNameTag = 3, kMarkTag = 4;

QVShop* shopAt(int idx) {
    QVShopList* list = QVShopList::current();
    if (!list || idx < 0 || static_cast<size_t>(idx) >= list->shops.size()) return nullptr;
    return list->shops[static_cast<size_t>(idx)].get();
}

} // namespace

eng::Ptr<ShopList> ShopList::create() {
    eng::Ptr<ShopList> popup(new ShopList());
    if (!popup->init()) return nullptr;
    popup->title = "トレードショップ";
    popup->popupHeight = 700;
    return popup;
}

eng::Ptr<ShopList> ShopList::open(MainScene* hub, ShopListDelegate* delegate) {
    if (!hub) return nullptr;
    eng::Ptr<ShopList> popup = create();
    if (!popup) return nullptr;
    popup->hubScene = eng::WeakPtr<MainScene>(hub);
    popup->listDelegate = delegate;
    hub->addChild(popup.get(), MainScene::kDetailDepth);
    return popup;
}

void ShopList::onEnter() {
    PopupView::onEnter();
    if (!QVShopList::current() || getChildByTag(kTableTag)) return;
    if (eng::Ptr<eng::TableView> table = QV::MakeTable(this, {500, 700}, QV::cp(-250, -350))) {
        table->setDelegate(this);
        table->setTouchPriority(kTablePriority);
        addChild(table.get(), 10, kTableTag);
        table->reloadData();
    }
}

void ShopList::onClose() {
    if (eng::Node* table = getChildByTag(kTableTag)) table->removeFromParent();
    PopupView::onClose();
}

int ShopList::numberOfCellsInTableView(eng::TableView*) {
    QVShopList* list = QVShopList::current();
    return list ? static_cast<int>(list->shops.size()) : 0;
}

eng::Ptr<eng::TableViewCell> ShopList::tableCellAtIndex(eng::TableView* table, int idx) {
    QVShop* shop = shopAt(idx);
    if (!shop) return nullptr;
    eng::Ptr<eng::TableViewCell> cell = table->dequeueCell();
    if (!cell) {
        cell = eng::TableViewCell::create();
        ShopArt::add(cell.get(), ShopArt::picture("shp.091.png"), {250, 70}, 0, kBackTag);
        ShopArt::put(cell.get(), QV::MakeLabel("", 32, {140, 70}, kGrey, 0), 3, kNameTag);
    }
    // A reused row takes the new shop's picture, name and mark.
    for (int tag : {kPictureTag, kMarkTag})
        if (eng::Node* old = cell->getChildByTag(tag)) old->removeFromParent();
    ShopArt::add(cell.get(), ShopArt::shopPicture(shop->i), {70, 70}, 2, kPictureTag);
    if (auto* name = dynamic_cast<eng::LabelTTF*>(cell->getChildByTag(kNameTag))) name->setString(shop->n);
    if (shop->ev == 1)
        if (eng::Ptr<eng::Sprite> mark = ShopArt::picture("shp.020.png")) {
            ShopArt::pulse(mark.get());
            ShopArt::add(cell.get(), mark, {410, 110}, 4, kMarkTag);
        }
    return cell;
}

void ShopList::tableCellHighlight(eng::TableView*, eng::TableViewCell* cell) { ShopArt::setBack(cell, "shp.091_o.png"); }
void ShopList::tableCellUnhighlight(eng::TableView*, eng::TableViewCell* cell) { ShopArt::setBack(cell, "shp.091.png"); }

void ShopList::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    ShopListDelegate* to = listDelegate.get();
    if (!to || !cell) return;
    QVShop* shop = shopAt(cell->getIdx());
    if (!shop) return;
    QVSM::playEffect("SE008.caf");
    eng::Ptr<QVShop> held(shop); // the delegate may close the chooser
    to->shopSelected(this, held.get());
}
