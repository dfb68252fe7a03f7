// The trade-shop list that the data manager keeps for the whole run (QVDM::shopList): filled by
// the shop top's replies that carry "shp", read by the chooser.
#pragma once
#include <vector>

#include "eng/Json.h"
#include "items/QVShop.h"

class QVShopList : public eng::Ref {
  public:
    // The list held by the data manager; null until a reply has filled it.
    static QVShopList* current();
    // Creates the held list when there is none, else empties it, and appends one shop per object
    // of `shp` in reply order. True when one of them runs an event.
    static bool fill(const eng::JsonValue& shp);
    std::vector<eng::Ptr<QVShop>> shops;
};
