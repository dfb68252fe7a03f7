// The brawl-raid screen of the boss that is out now, held by the boss list (the hub still shows
// the list's id and title). The player attacks for one raid coin each, watches the attack play
// over the hub, and when the boss has no stamina left the result follows. The prize button shows
// the repel prizes; a log row opens that player's profile.
#pragma once
#include <vector>

#include "core/QVRequestClaim.h"
#include "eng/Json.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/TableViewCell.h"
#include "raid/QVBoss.h"
#include "raid/QVRank.h"
#include "shared/RaidCoinCheck.h"

class MainScene;
class QVReply;

class BossLayer : public eng::Layer {
  public:
    static constexpr int kLogTableTag = 20;
    static constexpr int kStaminaBarTag = 33;
    static constexpr int kStaminaTextTag = 40;
    static constexpr int kAttackButtonTag = 50;
    static constexpr int kPrizeButtonTag = 51;
    static constexpr int kPopupDepth = 122;
    static constexpr int kPopupPriority = -132;
    static constexpr float kBarWidth = 500;
    static constexpr float kResultDelay = 0.3f; // seconds
    static constexpr float kRumbleInterval = 2.2f;

    static constexpr const char* kMsgAttack =
        "乱闘討伐に参加して攻撃しますか？\n1度の攻撃に討伐コインを\n1枚消費します。";
    static constexpr const char* kMsgOver = "\n\nこの乱闘討伐は\n終了してしまったようです！";

    static eng::Ptr<BossLayer> create(MainScene* hub);
    // The boss's picture, or the one of boss 0; null when both are missing.
    static eng::Ptr<eng::Sprite> bossPicture(int bossId);

    // The hub, not the list that holds this screen: the presentation and the result reach the
    // hub's busy flag and its screen switching through it.
    eng::Node* getParent() const override;
    MainScene* hub() const;

    // A missing object keeps the boss shown; otherwise it replaces it.
    void setBoss(const eng::JsonValue& bos);
    // A missing or empty array keeps the rows shown; otherwise they are rebuilt in server order.
    void setLog(const eng::JsonValue& log);
    // Redraws the stamina and the log; with no stamina left, asks for the result 0.3 s later.
    void setRefresh();

    // The attack button; checkAttack is the raid-coin check.
    void checkAttackC(eng::Node* = nullptr) { coinCheck_.start(); }
    void checkAttack(bool refreshAllowed) { coinCheck_.check(refreshAllowed); }
    void goAttack();
    void goResult();
    void goUseCoinID(int itemId) { coinCheck_.useCoinItem(itemId); }
    void goUseEnemyCoin() { goUseCoinID(RaidCoinCheck::kCoinItem); }
    void goUseEnemyCoinM() { goUseCoinID(RaidCoinCheck::kCoinItemM); }
    void setWaitFalse() { coinCheck_.setWaitFalse(); }
    bool isWaiting() const { return coinCheck_.isWaiting(); }
    // The prize button.
    void goItem(eng::Node* = nullptr);
    // Back to a fresh boss list.
    void goBack();
    // One rumble mark at a random point.
    void goGogogo();

    const QVBoss* boss() const { return boss_.get(); }
    const std::vector<eng::Ptr<QVRank>>& log() const { return log_; }

    void onEnter() override;
    void onExit() override;
    const char* kindName() const override { return "BossLayer"; }

  private:
    BossLayer();
    bool compRequest(QVReply& reply);
    bool idle() const;
    static void drawLogRow(eng::TableViewCell* cell, const QVRank& row);
    void openLogRow(const QVRank& row);
    void build();
    // Posts a request about the boss through the standard frame; `waitForHub`: sent once a busy
    // hub is free instead of refused.
    void post(const char* path, bool waitForHub = false);

    eng::WeakPtr<MainScene> hub_;
    eng::Ptr<QVBoss> boss_;
    std::vector<eng::Ptr<QVRank>> log_;
    RaidCoinCheck coinCheck_;
    bool built_ = false;
    QVRequestClaim resultHold_; // the busy flag, held for the coming result request
};
