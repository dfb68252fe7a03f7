// The guild news, the first sub-screen of the guild screen: the guild's recent events, each with
// its kind icon and age. Its first request also fetches the player's guild record; its reply may
// say that the player is no longer in a guild, and then the whole guild screen is rebuilt.
#pragma once
#include <vector>

#include "eng/TableView.h"
#include "guild/QVGuildInfo.h"
#include "guild/QVGuildLayers.h"

class QVReply;

class GuildInfo : public QVGuildLayers {
  public:
    static constexpr int kTableTag = 10;
    static constexpr int kEmptyTag = 11;
    static constexpr const char* kMsgEmpty = "現在、ギルドの最新情報は\nありません。";

    static eng::Ptr<GuildInfo> create();

    // Builds the list from a "lst" array (a missing one gives an empty list) and its view.
    void setInfo(const eng::JsonValue& lst);
    const std::vector<eng::Ptr<QVGuildInfo>>& infos() const { return list_; }
    // The kind icon's picture.
    static const char* iconFor(int tp);

    void onEnter() override;
    const char* kindName() const override { return "GuildInfo"; }

  private:
    GuildInfo() = default;
    bool compRequest(QVReply& reply);
    void buildRow(eng::TableViewCell* cell, const QVGuildInfo& info);

    std::vector<eng::Ptr<QVGuildInfo>> list_;
};
