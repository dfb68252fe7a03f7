// One trade shop of the shop top's list: its id (pictures "shp/%d", "shp/%dc"; the "s" field of
// the shop's goods request), name and event mark.
#pragma once
#include <string>
#include <vector>

#include "eng/Json.h"
#include "eng/Ref.h"

class QVShop : public eng::Ref {
  public:
    // Null when the value is not an object.
    static eng::Ptr<QVShop> create(const eng::JsonValue& obj);
    int i = 0;     // shop id
    std::string n; // name
    int g = 0;     // kept; no screen shows it
    int ev = 0;    // 1: the shop runs an event
};
