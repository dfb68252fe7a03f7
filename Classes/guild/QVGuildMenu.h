// One entry of the guild screen's menu strip, and the table that decides which entries a power
// sees. The server decides what a power may do; the menu only hides what it may not.
#pragma once
#include <string>
#include <vector>

#include "eng/Ref.h"
#include "eng/Types.h"

class QVGuildMenu : public eng::Ref {
  public:
    // Powers ("pw" of the guild record, "p" of a member). Setting 0 removes or refuses.
    static constexpr int kMaster = 9;
    static constexpr int kAdmin = 8;
    static constexpr int kMember = 5;
    static constexpr int kApprentice = 2;
    static constexpr int kApplicant = 1;

    // Menu ids; 3, 9, 10 and 12 open nothing.
    static constexpr int kNews = 1;
    static constexpr int kHome = 2;
    static constexpr int kMembers = 4;
    static constexpr int kInvest = 5;
    static constexpr int kNewsAgain = 6;
    static constexpr int kProfile = 7;
    static constexpr int kTags = 8;
    static constexpr int kPublicRaid = 11;
    static constexpr int kEquip = 13;
    static constexpr int kTrade = 14;
    static constexpr int kShop = 15;
    static constexpr int kWar = 16;
    static constexpr int kRaid = 17;
    static constexpr int kRaidShop = 18;

    static constexpr int kNormalEntry = -1; // eventFlag of every entry but the raid's

    // The entries a player of power `pw` sees, in display order; `ev` is the guild object's "ev",
    // the raid entry's event flag. Below power 1: none.
    static std::vector<eng::Ptr<QVGuildMenu>> forPower(int pw, int ev);
    // Colour of a menu group.
    static eng::Color3B getColor(int group);

    int menuId = 0;
    std::string label;
    int group = 0;
    int eventFlag = kNormalEntry; // raid entry: 0 grey and inert, 1 badge, other values normal
};
