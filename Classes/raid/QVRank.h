// One player's line in the brawl raids: a row of the damage log (the damage of that one attack),
// an entry of the result, or a row of a ranking (total damage or number of attacks).
#pragma once
#include "core/QVOther.h"

class QVRank : public QVOther {
  public:
    // A new row; null when the value is not an object.
    static eng::Ptr<QVRank> make(const eng::JsonValue& obj);

    int d = 0;       // damage
    int c = 0;       // number of attacks
    int v = 0;       // the ranking's value
    int seconds = 0; // "t" again: seconds ago, as the rows show it
};
