// The guild armoury: the pieces of equipment members have deposited, their count against the
// capacity, and the deposit button. A row opens the piece's detail with the take-out button.
#pragma once
#include <vector>

#include "core/QVItemD.h"
#include "core/QVItemE.h"
#include "core/SpriteMenuAtlas.h"
#include "eng/TableView.h"
#include "guild/QVGuildLayers.h"

class QVReply;

class GuildEquip : public QVGuildLayers {
  public:
    static constexpr int kEmptyTag = 32;
    static constexpr int kCountTag = 33;
    static constexpr int kCapacityTag = 34;
    static constexpr const char* kMsgEmpty = "ギルド武器庫に預けている\n装備アイテムはありません。";
    static constexpr const char* kMsgOut = "\n\nアイテムをギルド武器庫から\n取り出しました！";
    static constexpr const char* kMsgOutFailed =
        "\nアイテムをギルド武器庫から\n取り出せませんでした。\n\n既に取り出されていた\n可能性があります。";
    static constexpr const char* kMsgIn = "\n\nアイテムをギルド武器庫に\n預け入れました！";
    static constexpr const char* kMsgInFailed = "\nアイテムをギルド武器庫に\n預け入れることができません。\n\n"
                                                "既に預入上限個数に\n達している可能性があります。";

    static eng::Ptr<GuildEquip> create();

    std::vector<eng::Ptr<QVItemD>> storedList;
    eng::Ptr<eng::TableView> storedTable;
    eng::Ptr<SpriteMenuAtlas> depositButton;

    void setEquip(const eng::JsonValue& lst);
    void setEquipIn();
    // The take-out and the deposit; false when nothing was sent (the hub busy).
    bool goEquipOUT(QVItemD* piece);
    bool goEquipIN(QVItemE* piece);

    void onFirstEnter() override;
    void onExit() override;
    const char* kindName() const override { return "GuildEquip"; }

  private:
    void buildRow(eng::TableViewCell* cell, const QVItemD& piece);
    void tapRow(const eng::Ptr<QVItemD>& entry);
    GuildEquip() = default;
    bool compRequest(QVReply& reply);
    bool post(const char* path, int id);
};
