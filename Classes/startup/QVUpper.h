// The stat points a player is spending on the status screen before confirming them: the points
// left and what each of the four stats would gain. Nothing of it is stored.
#pragma once
#include <cstdint>

#include "eng/Ref.h"

class QVUpper : public eng::Ref {
  public:
    // All five at 0.
    static eng::Ptr<QVUpper> create();
    // `points` left to spend, nothing pending.
    void clear(int32_t points);

    int32_t points = 0;
    int32_t stamina = 0;
    int32_t attack = 0;
    int32_t defense = 0;
    int32_t luck = 0;
};
