// The guild raid's point shop (攻略戦限定トレード): one row per good, each unlocked once the
// guild's raid points reach its threshold; an unlocked row opens the goods popup.
#pragma once
#include <vector>

#include "core/QVItemD.h"
#include "eng/TableView.h"
#include "guild/QVGuildLayers.h"

class QVReply;

class GBossShopLayer : public QVGuildLayers {
  public:
    static constexpr int kGoodsTag = 10; // the goods popup on the hub
    static constexpr const char* kMsgEmpty = "トレードできるアイテムは\n現在ありません。";
    static constexpr const char* kMsgEnded = "\n\nすでにイベントが\n終了しています。";
    static constexpr const char* kLockFormat = "攻略ポイント %s で解放";

    // `raidPoints` are the guild's, from the raid top.
    static eng::Ptr<GBossShopLayer> create(int raidPoints);

    std::vector<eng::Ptr<QVItemD>> goods;
    std::vector<int> unlockPoints; // one per good
    int raidPoints = 0;

    void setShop(const eng::JsonValue& lst);
    bool isLocked(size_t idx) const;
    void goTitle();

    void onFirstEnter() override;
    void onExit() override;
    const char* kindName() const override { return "GBossShopLayer"; }

  private:
    void buildRow(eng::TableViewCell* cell, const QVItemD& good, int idx);
    void tapRow(const eng::Ptr<QVItemD>& entry, int idx);
    GBossShopLayer() = default;
    bool compRequest(QVReply& reply);
    eng::Ptr<eng::TableView> table_;
};
