// One guild dungeon that a member has opened.
#pragma once
#include <string>

#include "eng/Json.h"
#include "eng/Ref.h"

class QVGdung : public eng::Ref {
  public:
    // Null when the value is not an object.
    static eng::Ptr<QVGdung> create(const eng::JsonValue& obj);

    int x = 0;      // dungeon id: sent with the departure, names its picture "dun/%d"
    std::string n;  // name
    std::string un; // the member who opened it
    int m = 0;      // exploration minutes
    int t = 0;      // seconds it stays open
};
