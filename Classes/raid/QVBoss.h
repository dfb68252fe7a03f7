// A brawl-raid boss (the raid hub's "act", and the brawl-raid screens' bosses).
#pragma once
#include <string>

#include "eng/Json.h"
#include "eng/Ref.h"

class QVBoss : public eng::Ref {
  public:
    // A new record; a value that is no object reads every key as missing.
    static eng::Ptr<QVBoss> create(const eng::JsonValue& object);

    int i = 0;     // boss id: pictures "bos/<i>.png" and "bos/<i>i.png"; sent as the field i
    int s = 0;     // not 0: the boss is out (the raid hub's pulsing mark)
    std::string n; // name
    int l = 0;     // level
    int st = 0;    // hit points left; an attack is refused below 1
    int mst = 0;   // hit points at full strength
    int p = 0;     // points gathered
    int mp = 0;    // points at which the gauge is full
    int ti = 0;    // raid-enemy icon id
    int ev = 0;    // 1: an event boss
};
