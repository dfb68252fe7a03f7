// One guard of a guild-war base, in placement order: the general first, then the others.
// Every field takes its default (0 or "") when its key is missing.
#pragma once
#include <string>

#include "eng/Json.h"
#include "eng/Ref.h"

class QVGvgAct : public eng::Ref {
  public:
    static constexpr int kSlots = 4;

    // Null when the value is not an object.
    static eng::Ptr<QVGvgAct> create(const eng::JsonValue& obj);

    bool isDown() const { return st > 0; }

    int ux = 0;     // the owner's player id
    int mi = 0;     // beast picture id
    int l = 0;      // beast level
    int st = 0;     // seconds until it stands again; 0 while it stands
    std::string gn; // the guild that brought it down
};
