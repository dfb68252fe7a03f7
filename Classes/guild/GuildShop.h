// The guild master shop: upgrades of the guild (another trade-shop item, a larger armoury) that
// the master buys with the guild's funds. The server refuses what the funds cannot pay.
#pragma once
#include <vector>

#include "eng/TableView.h"
#include "guild/QVGshop.h"
#include "guild/QVGuildLayers.h"

class QVReply;

class GuildShop : public QVGuildLayers {
  public:
    static constexpr int kContentTag = 3;
    static constexpr const char* kMsgEmpty = "購入できるギルドアイテムは\n現在ありません。";
    static constexpr const char* kMsgBought =
        "\n\nギルドアイテムを購入し\nギルド機能がアップグレード\nしました！";
    static constexpr const char* kMsgShort =
        "\n\nギルドアイテムを購入できません。\nギルド資金が不足しています。";

    static eng::Ptr<GuildShop> create();

    std::vector<eng::Ptr<QVGshop>> upgradeList;
    eng::Ptr<QVGshop> chosenUpgrade;

    // The title of an upgrade kind; null for a kind that cannot be bought.
    static const char* titleOf(int kind);
    void setShop(const eng::JsonValue& lst);
    void goBuy();

    void onFirstEnter() override;
    void onExit() override;
    const char* kindName() const override { return "GuildShop"; }

  private:
    void buildRow(eng::TableViewCell* cell, const QVGshop& row);
    void tapRow(const eng::Ptr<QVGshop>& entry);
    GuildShop() = default;
    bool compRequest(QVReply& reply);
};
