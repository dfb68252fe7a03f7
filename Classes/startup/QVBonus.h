// The login bonus of the start reply: the presentation's light angle and the prize's name.
#pragma once
#include <string>

#include "eng/Json.h"
#include "eng/Ref.h"

class QVBonus : public eng::Ref {
  public:
    // From "c" (default 0) and "n" (default empty); null when the value is not an object.
    static eng::Ptr<QVBonus> make(const eng::JsonValue& obj);

    int c = 0;     // turns the presentation's two light sprites: 45 - 45 x c degrees at the start
    std::string n; // the prize's name
};
