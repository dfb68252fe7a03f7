// The guild trade shop: the guild's goods in three tabs (special, collection, equipment),
// fetched once per entry; a row opens the goods popup.
#pragma once
#include <optional>
#include <vector>

#include "core/QVItemD.h"
#include "core/SpriteMenuAtlas.h"
#include "guild/QVGuildLayers.h"

class QVReply;

class GuildTrade : public QVGuildLayers {
  public:
    using List = std::vector<eng::Ptr<QVItemD>>;

    static eng::Ptr<GuildTrade> create();

    int currentTab = 0; // 0 before any tab, then the item kind shown: 2, 1 or 4
    std::optional<List> specialList, collectionList, equipmentList;

    void goItemS();
    void goItemC();
    void goItemE();
    // Replaces the list of `kind` (2, 1, 4) by one built from the array (none when missing).
    void setItem(const eng::JsonValue& array, int kind);
    void changeLayer(eng::Node* layer);

    void onEnter() override;
    void onExit() override;
    const char* kindName() const override { return "GuildTrade"; }

  private:
    GuildTrade() = default;
    bool compRequest(QVReply& reply);
    void goTab(int kind);

    std::vector<eng::Ptr<SpriteMenuAtlas>> buttons_;
};
