// What the market top and the auction top share: the keeper's stall, the four kind tabs
// (special, collection, transformation, equipment from left to right) and the sliding of a new
// table in from the right.
#pragma once
#include <functional>
#include <string_view>

#include "eng/Node.h"
#include "eng/Weak.h"

class MainScene;
class QVMainLayers;
class QVReply;
class SpriteMenuAtlas;

namespace MarketStall {

constexpr int kTableTag = 50;
constexpr int kLeavingTableTag = 49;

using Tabs = eng::WeakPtr<SpriteMenuAtlas>[5]; // by kind, 1 to 4

constexpr const char* kMsgClosed = "\n\n\n現在この機能は利用できません。";

// A top's first entry: the stall with the keeper's words, the kind tabs (a tap goes to `go`) and the
// request at `path` for what is on offer, its reply to `answer`.
void open(QVMainLayers* top, std::string_view words, eng::Color3B tint, const std::function<void(int)>& go,
          Tabs& tabs, const char* path, std::function<bool(QVReply&)> answer);
// A reply saying the market is closed: the hub goes back to the shop and says so. True when it said so.
bool leftWhenClosed(QVReply& reply, MainScene* hub);
// The kind a top shows first: the asked one when it is 1, 3 or 4, else 2 (the leftmost tab).
int firstKind(int asked);

void decorate(eng::Node* layer, std::string_view words, eng::Color3B tint);
void addKindTabs(eng::Node* layer, const std::function<void(int)>& go, Tabs& tabs);
// The chosen tab disabled (it shows its pressed picture), the others enabled.
void selectTab(Tabs& tabs, int kind);
// The shown table (tag 50) slides out left and goes; `next` slides in from the right.
void slideIn(eng::Node* layer, const eng::Ptr<eng::Node>& next);

} // namespace MarketStall
