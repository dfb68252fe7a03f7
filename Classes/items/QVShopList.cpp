/*
 * Refills the shared shop list in place, so the list object stays the same from one reply to the
 * next.
 */
#include "items/QVShopList.h"

#include "core/QVDM.h"

QVShopList* QVShopList::current() {
    return dynamic_cast<QVShopList*>(QVDM::sharedDM()->shopList.get());
}

bool QVShopList::fill(const eng::JsonValue& shp) {
    QVShopList* list = current();
    if (!list) {
        eng::Ptr<QVShopList> made(new QVShopList());
        QVDM::sharedDM()->shopList = made;
        list = made.get();
    }
    list->shops.clear();
    bool event = false;
    // Elements that are not objects are skipped, so the list can be shorter than the array.
    for (size_t k = 0; k < shp.size(); ++k)
        if (eng::Ptr<QVShop> shop = QVShop::create(shp[k])) {
            event = event || shop->ev == 1;
            list->shops.push_back(shop);
        }
    return event;
}
