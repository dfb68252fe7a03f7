// Pieces the market's item screens draw alike: an equipment skill picture.
#pragma once
#include <string>

#include "eng/Node.h"

namespace MarketPanels {

// "skb/a.%d.png" for attack (1), "skb/d.%d.png" for defence (2); nothing for another type or a
// number of 0 or less.
void addSkill(eng::Node* parent, int equipType, int skill, eng::Vec2 at, int depth);

} // namespace MarketPanels
