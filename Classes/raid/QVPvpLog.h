// One arena win streak of the raid hub's ticker (an element of "pvp").
#pragma once
#include <string>

#include "eng/Json.h"
#include "eng/Ref.h"

class QVPvpLog : public eng::Ref {
  public:
    // A new record, or null when the value is no object.
    static eng::Ptr<QVPvpLog> create(const eng::JsonValue& object);

    std::string on; // the player on a streak
    int c = 0;      // consecutive wins
};
