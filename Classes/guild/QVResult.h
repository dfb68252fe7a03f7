// One row of the guild-war ranking. Every field takes its default (0 or "") when its key is missing.
#pragma once
#include <string>

#include "eng/Json.h"
#include "eng/Ref.h"

class QVResult : public eng::Ref {
  public:
    // Null when the value is not an object.
    static eng::Ptr<QVResult> create(const eng::JsonValue& obj);

    std::string gn; // guild name
    int ux = 0;     // player id whose profile the row opens
    int p = 0;      // points
    int r = 0;      // rank
    int mi = 0;     // beast picture id
};
