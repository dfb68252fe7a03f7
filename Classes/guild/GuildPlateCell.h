// The rarity stars of the guild's table rows (the armoury, the master shop, the trade shop).
#pragma once
#include "eng/Node.h"

class GuildPlateCell {
  public:
    GuildPlateCell() = delete;
    // Seven rarity stars "itm/004.png" on `parent`, star k (1 to 7) at (x1 - 45 (k - 1), y), lit
    // with the rarity's colour up to `rarity`.
    static void addStars(eng::Node* parent, int rarity, float x1, float y, int depth);
};
