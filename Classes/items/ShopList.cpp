/*
 * Shows the cached trade shops as a table in a popup and passes the touched one to the opener.
 * open wires hub and delegate and adds the popup, onEnter fills the table, and tapRow reports
 * through shopSelected. Rows are looked up in QVShopList::current() whenever they are needed, so
 * the popup keeps no copy of its own.
 */
#include "items/ShopList.h"

#include "core/ListCell.h"
#include "core/QV.h"
#include "core/QVSM.h"
#include "hub/MainScene.h"
#include "items/QVShopList.h"
#include "shared/ShopArt.h"
#include "widgets/EventBadge.h"
#include "widgets/ListTable.h"

namespace {

constexpr eng::Color3B kGrey{80, 80, 80};

// Null without a list or for an index outside it. The negative test comes before the cast, which
// would turn -1 into a huge size.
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
    // Without a cached list the popup stays empty; a table left from an earlier entry is kept
    // instead of adding a second.
    if (!QVShopList::current() || getChildByTag(kTableTag)) return;
    ListTable::Rows rows;
    rows.count = [] {
        QVShopList* list = QVShopList::current();
        return list ? static_cast<int>(list->shops.size()) : 0;
    };
    rows.cellSize = {500, 140};
    rows.build = [this](eng::TableViewCell* cell, int idx) { buildRow(cell, idx); };
    rows.tap = [this](int idx, eng::TableViewCell*) { tapRow(idx); };
    rows.pressedFrame = "shp.091.png";
    ListTable::fillPopup(this, std::move(rows), kTableTag);
}

void ShopList::onClose() {
    if (eng::Node* table = getChildByTag(kTableTag)) table->removeFromParent();
    PopupView::onClose();
}

void ShopList::buildRow(eng::TableViewCell* cell, int idx) {
    QVShop* shop = shopAt(idx);
    if (!shop) return;
    ListCell::addFrame(cell, "shp.091.png", {250, 70});
    ShopArt::put(cell, QV::MakeLabel(shop->n, 32, {140, 70}, kGrey, 0), 3);
    ShopArt::add(cell, ShopArt::shopPicture(shop->i), {70, 70}, 2);
    if (shop->ev == 1)
        if (eng::Ptr<eng::Sprite> mark = ShopArt::picture("shp.020.png")) {
            EventBadge::beat(mark.get());
            ShopArt::add(cell, mark, {410, 110}, 4);
        }
}

void ShopList::tapRow(int idx) {
    ShopListDelegate* to = listDelegate.get();
    // With the opener gone the tap does nothing, not even a sound.
    if (!to) return;
    QVShop* shop = shopAt(idx);
    if (!shop) return;
    QVSM::playEffect("SE008.caf");
    eng::Ptr<QVShop> held(shop); // the delegate may close the chooser
    to->shopSelected(this, held.get());
}
