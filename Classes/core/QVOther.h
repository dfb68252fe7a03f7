// Another player's summary row in lists of players (friends, logs, members ...). Members are named
// after their reply keys; texts are the record's own copies. Derived rows add their own keys.
#pragma once
#include <string>

#include "eng/Json.h"
#include "eng/Ref.h"

class QVOther : public eng::Ref {
  public:
    // A new row from one object of a reply array; null when the value is not an object, so that
    // list builders make no row for a missing element.
    static eng::Ptr<QVOther> make(const eng::JsonValue& obj);

    // Reads "x", "n", "mi", "ml", "mn", "mr", "t" (0 or empty when missing).
    void setOther(const eng::JsonValue& obj);

    int x = 0;      // player id
    std::string n;  // player name
    int mi = 0;     // species image of that player's current beast
    int ml = 0;     // its level
    std::string mn; // its name
    int mr = 0;     // its "r"
    int t = 0;      // seconds since the row's event
};
