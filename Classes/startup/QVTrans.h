// One item that can transform the current beast, from an element of "%s/mob/tlist"'s "lst".
#pragma once
#include <string>

#include "eng/Json.h"
#include "eng/Ref.h"

class QVTrans : public eng::Ref {
  public:
    // Null when the value is not an object; missing keys give the defaults.
    static eng::Ptr<QVTrans> make(const eng::JsonValue& obj);

    int mi = 0;    // beast image of the form the item leads to
    int i = 0;     // item id (kind 3)
    std::string n; // item name
};
