// Pieces the market's item screens draw alike: the sliding name and an
// equipment skill picture.
#pragma once
#include <string>

#include "eng/Node.h"

namespace MarketPanels {

// The name fades in over 0.3 s while moving 50 points left, eased back-out when `eased` (the
// offers screen) and at an even pace otherwise (the own listing, the lot panels).
void addName(eng::Node* parent, const std::string& name, float size, eng::Vec2 at, int depth, bool eased = false);
// "skb/a.%d.png" for attack (1), "skb/d.%d.png" for defence (2); nothing for another type or a
// number of 0 or less.
void addSkill(eng::Node* parent, int equipType, int skill, eng::Vec2 at, int depth);

} // namespace MarketPanels
