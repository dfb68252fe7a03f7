// One participant of the guild raid room: the player and the beast it takes part with.
#pragma once
#include "eng/Json.h"
#include "eng/Ref.h"

class QVGbossAct : public eng::Ref {
  public:
    // Null when the value is not an object.
    static eng::Ptr<QVGbossAct> create(const eng::JsonValue& obj);

    int userId = 0; // player id
    int mobId = 0;  // beast image id
    int lv = 0;     // beast level (kept, not shown)
};
