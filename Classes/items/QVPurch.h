// One point pack of the store: the points it holds, its price in yen and the store's product id.
#pragma once
#include <string>

#include "eng/Json.h"
#include "eng/Ref.h"

class QVPurch : public eng::Ref {
  public:
    // Null when the value is not an object.
    static eng::Ptr<QVPurch> create(const eng::JsonValue& obj);
    int p = 0;      // points
    int m = 0;      // price, yen
    std::string ti; // store product id
};
