// One item of the premium-points shop: price in points, the special item (kind 2) it is, its
// name, rarity, description, event mark, purchase limit and sold-out mark.
#pragma once
#include <string>

#include "eng/Json.h"
#include "eng/Ref.h"

class QVZptItem : public eng::Ref {
  public:
    static constexpr int kKind = 2; // every item sold for points is a special item
    // Null when the value is not an object.
    static eng::Ptr<QVZptItem> create(const eng::JsonValue& obj);
    bool limited() const { return l > 0; }
    bool soldOut() const { return so == 1; }
    int p = 0;     // price of one piece, points
    int i = 0;     // item id
    std::string n; // name
    int r = 0;     // rarity
    std::string f; // description
    int ev = 0;    // 1: an item of the running event
    int l = 0;     // purchase limit; 0 none
    int c = 0;     // bought against the limit
    int so = 0;    // 1: sold out
};
