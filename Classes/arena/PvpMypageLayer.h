// The arena's home inside the hub: the current beast with its arena standing (points, rank,
// progress to the next rank, time left), the join button that spends one raid coin and moves the
// beast into the arena lobby, and the ranking and shop buttons. A weekly report from the server
// opens over it. Reached from the raid hub's arena tab, the shop's back button and a match's end.
#pragma once
#include "arena/QVPvp.h"
#include "eng/Json.h"
#include "hub/QVMainLayers.h"
#include "shared/RaidCoinCheck.h"

class QVReply;

class PvpMypageLayer : public QVMainLayers {
  public:
    static constexpr int kPanelTag = 30;
    static constexpr int kJoinTag = 41;
    static constexpr int kShopTag = 42;
    static constexpr int kRankingTag = 43;
    static constexpr const char* kTitle = "幻獣闘技場";
    static constexpr const char* kMsgJoin = "闘技場に参加しますか？\n参加すると討伐コインを\n1枚消費します。";

    static eng::Ptr<PvpMypageLayer> create();

    // The join check; `refresh` allows one coin refresh from the server.
    void checkPvp(bool refresh) { coinCheck_.check(refresh); }
    void checkPvpC(eng::Node* = nullptr) { checkPvp(true); }
    // The confirmation's OK: the join request.
    void startPvp();
    void goUseCoinID(int id) { coinCheck_.useCoinItem(id); }
    void goUseEnemyCoin() { goUseCoinID(RaidCoinCheck::kCoinItem); }
    void goUseEnemyCoinM() { goUseCoinID(RaidCoinCheck::kCoinItemM); }
    void setWaitFalse() { coinCheck_.setWaitFalse(); }
    bool wait() const { return coinCheck_.isWaiting(); }
    // Fills the status panel from "pvp" (nothing when absent) and enables the buttons.
    void setPvp(const eng::JsonValue& pvp);
    // Opens the weekly report from "get" (nothing when absent).
    void setBonus(const eng::JsonValue& get);
    void goShop(eng::Node* = nullptr);
    void goRanking(eng::Node* = nullptr);

    QVPvp* pvp() const { return pvp_.get(); }

    void onEnter() override;
    void onFirstEnter() override;
    const char* kindName() const override { return "PvpMypageLayer"; }

  private:
    PvpMypageLayer();
    void build();
    bool compRequest(QVReply& reply);
    void enable(int tag, bool fadeIn);

    RaidCoinCheck coinCheck_;
    eng::Ptr<QVPvp> pvp_;
};
