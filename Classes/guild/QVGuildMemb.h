// One row of the guild's member list: a player summary with the member's amount, power and
// whether it is the requesting player's own row.
#pragma once
#include <cstdint>

#include "core/QVOther.h"

class QVGuildMemb : public QVOther {
  public:
    // Null when the value is not an object.
    static eng::Ptr<QVGuildMemb> create(const eng::JsonValue& obj);

    int64_t m = 0; // an amount in qv the server reports; a number or a numeric text, beyond 32 bits too
    int p = 0;     // power
    int me = 0;    // 1 on the requesting player's row
};
