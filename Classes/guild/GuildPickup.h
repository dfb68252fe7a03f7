// The search and founding screen of a player without a guild: two lists of guilds from the
// server and the founding page, behind three tab buttons. A list row opens that guild's page in
// place of the list.
#pragma once
#include <vector>

#include "core/SpriteMenuAtlas.h"
#include "guild/QVGlist.h"
#include "guild/QVGuildLayers.h"

class QVReply;

class GuildPickup : public QVGuildLayers {
  public:
    static constexpr int kPageTag = 50;
    static constexpr int kLeavingPageTag = 51;
    static constexpr int kTabDepth = 100;
    using List = std::vector<eng::Ptr<QVGlist>>;

    static eng::Ptr<GuildPickup> create();

    int tab = 0;   // 0 before the lists, then 1, 2 or 3
    List goodList; // empty until filled
    List offerList;

    // Replace the list by one row per element, only for a non-empty array.
    void setGood(const eng::JsonValue& array);
    void setOffer(const eng::JsonValue& array);
    // The card turn to another page.
    void changeLayer(eng::Node* page);
    void goGood();
    void goOffer();
    void goMake();

    void onEnter() override;
    void onExit() override;
    const char* kindName() const override { return "GuildPickup"; }

  private:
    GuildPickup() = default;
    bool compRequest(QVReply& reply);
    // Shows tab `which` (1 to 3): the button states and the new page.
    void showTab(int which, bool turn);

    std::vector<eng::Ptr<SpriteMenuAtlas>> buttons_;
};
