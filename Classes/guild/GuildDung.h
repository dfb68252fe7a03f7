// The guild dungeons that members have opened, and the departure of the current beast into one.
// No screen opens it: guild dungeons are reached through the dungeon list, which sends them with
// the player's guild id.
#pragma once
#include <vector>

#include "eng/TableView.h"
#include "guild/QVGdung.h"
#include "guild/QVGuildLayers.h"

class QVReply;

class GuildDung : public QVGuildLayers {
  public:
    static constexpr const char* kMsgEmpty = "開放中のギルドダンジョンは\n現在ありません。";
    static constexpr const char* kMsgAsk = "\n「%s」\nに出発しますか？\n\n▼ 開放主 ▼\n";
    static constexpr const char* kMsgClosed = "\n既にダンジョンが\n終了しています。";

    static eng::Ptr<GuildDung> create();

    std::vector<eng::Ptr<QVGdung>> dungeonList;
    eng::Ptr<QVGdung> chosenDungeon;

    void setDung(const eng::JsonValue& lst);
    void setGo();

    void onFirstEnter() override;
    void onExit() override;
    const char* kindName() const override { return "GuildDung"; }

  private:
    void buildRow(eng::TableViewCell* cell, const QVGdung& row);
    void tapRow(const eng::Ptr<QVGdung>& entry);
    GuildDung() = default;
    bool compRequest(QVReply& reply);
};
