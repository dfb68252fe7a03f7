// A beast record, as the server last sent it. Members are named after their reply keys; the form
// block ("pr" inside a full beast list, or "mpr" beside a single "mob") has the prefix pr.
#pragma once
#include <string>

#include "eng/Json.h"
#include "eng/Ref.h"

class QVMob : public eng::Ref {
  public:
    // A new record from a beast object (form block empty); null when the value is not an object.
    static eng::Ptr<QVMob> make(const eng::JsonValue& obj);

    // Every beast key of the object, the form block excepted; a missing key sets the default.
    void set(const eng::JsonValue& obj);
    // The seven form members from a "pr" or "mpr" object; a missing key sets the default.
    void setForm(const eng::JsonValue& pr);

    int x = 1;  // party slot; slots 1 to 3 form the party
    int tx = 1; // order; the all-beasts list is sorted by it and worn equipment names it
    int i = 0;  // species image id
    int s =
        0; // state: 0 home, 1 exploring, 2 raid room, 3 arena, 4 guild-war guard, 5 guild-war room, 6 away
    std::string n; // name
    int l = 0;     // level
    int st = 0;
    int a = 0;  // attack
    int d = 0;  // defence
    int lk = 0; // luck
    int p = 0;  // free stat points
    int xp = 0; // experience
    int ea = 0; // attack added by equipment
    int ed = 0; // defence added by equipment
    int t = 0;  // progress toward the next transformation
    int r = 0;  // rebirth count; also the rarity colour index
    int u = 0;  // level-cap increment: the cap is 200 + u
    int b = 0;
    std::string tn;

    std::string prN; // form name
    int prC = 0;     // form class
    int prT = 0;
    int prS = 0; // rate for st, percent
    int prA = 0; // rate for a
    int prD = 0; // rate for d
    int prL = 0; // rate for lk
};
