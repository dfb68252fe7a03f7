// What the market top and the auction top share: the keeper's stall, the four kind tabs
// (special, collection, transformation, equipment from left to right) and the sliding of a new
// table in from the right.
#pragma once
#include <functional>
#include <string_view>

#include "eng/Node.h"
#include "eng/Weak.h"

class SpriteMenuAtlas;

namespace MarketStall {

constexpr int kTableTag = 50;
constexpr int kLeavingTableTag = 49;

using Tabs = eng::WeakPtr<SpriteMenuAtlas>[5]; // by kind, 1 to 4

void decorate(eng::Node* layer, std::string_view words, eng::Color3B tint);
void addKindTabs(eng::Node* layer, const std::function<void(int)>& go, Tabs& tabs);
// The chosen tab disabled (it shows its pressed picture), the others enabled.
void selectTab(Tabs& tabs, int kind);
// The shown table (tag 50) slides out left and goes; `next` slides in from the right.
void slideIn(eng::Node* layer, const eng::Ptr<eng::Node>& next);

} // namespace MarketStall
