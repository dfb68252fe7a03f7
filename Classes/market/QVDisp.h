// One player's offer of an item on the market.
#pragma once
#include <cstdint>
#include <string>

#include "eng/Json.h"
#include "eng/Ref.h"

class QVDisp : public eng::Ref {
  public:
    // From one element of an offer list; null when the value is not an object. The offer id "x"
    // is the server's text; a number or a missing key leaves 0.
    static eng::Ptr<QVDisp> create(const eng::JsonValue& obj);

    int x = 0;      // offer id
    int64_t m = 0;  // unit price, a number or a text
    int c = 0;      // pieces left
    int l = 0;      // enhancement value of an equipment piece
    int a2 = 0;     // added skill, 0 none
    int ux = 0;     // seller id
    std::string un; // seller name
};
