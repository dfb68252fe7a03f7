// The seven rarity stars "itm/004.png", in a row from right to left: star k (1 to 7) stands
// 45 points left of star k - 1 and shows the rarity's colour when k <= rarity, rarity 0's
// otherwise. Here in core, since the item-get panel draws them too.
#pragma once
#include "eng/Node.h"

class RarityStars {
  public:
    static constexpr int kCount = 7;
    static constexpr float kStep = 45;

    // Adds the stars to `parent` at `depth`, star 1 at `first` (parent space). With `grow`, star
    // k scales in from nothing over 0.1 s after 0.05 k s.
    static void add(eng::Node* parent, int rarity, eng::Vec2 first, int depth, bool grow);
};
