// One item that can lift the current beast's level cap, from an element of "%s/mob/ulist"'s "lst".
#pragma once
#include <string>

#include "eng/Json.h"
#include "eng/Ref.h"

class QVUnlimit : public eng::Ref {
  public:
    // Null when the value is not an object; missing keys give the defaults.
    static eng::Ptr<QVUnlimit> make(const eng::JsonValue& obj);

    int i = 0;     // item id (kind 3)
    std::string n; // item name
};
