// One accepted brawl attack as the server reports it: the damage dealt and the attack's style.
#pragma once
#include "eng/Json.h"
#include "eng/Ref.h"

class QVAttack : public eng::Ref {
  public:
    // A new record; null when the value is not an object.
    static eng::Ptr<QVAttack> make(const eng::JsonValue& obj);

    int d = 0; // damage
    int s = 0; // style: picks the pictures that mark the hit
};
