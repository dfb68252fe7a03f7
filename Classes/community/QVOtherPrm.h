// Another player's profile as the profile screen shows it: the summary row and the profile's own
// keys. Built from a reply's "oth" object and read again from the "oth" of every community reply.
#pragma once
#include <string>

#include "core/QVOther.h"

class QVOtherPrm : public QVOther {
  public:
    // Null when the value is not an object.
    static eng::Ptr<QVOtherPrm> make(const eng::JsonValue& obj);
    // Every key, a missing one taking its default.
    void setOtherPrm(const eng::JsonValue& obj);

    int g = 1;     // grade
    int gx = 0;    // guild id; 0 none
    std::string p; // profile text
    int f = 0;     // 1: the viewer has the player among the friends
    int me = 0;    // non-zero: the viewer's own profile
    int mp = 1;    // 1-based index of the player's current beast in the reply's beast list
    int bk = 0;    // 1: the viewer blocks the player
};
