// Raid creation: a screen above the hub (depth 120) that takes every touch. It shows the chosen
// template's enemy and rewards; the player picks the room kind (alone, or one of three four-slot
// variants) and may lock the room with a PIN. The create button runs the raid-coin check, whose
// confirmation sends the creation; on success the hub switches to the new raid room.
#pragma once
#include <string>

#include "core/SpriteMenuDelegate.h"
#include "eng/Scene.h"
#include "raid/ElockViewDelegate.h"
#include "raid/QVEMake.h"
#include "shared/RaidCoinCheck.h"

class MainScene;
class QVReply;

class EnemyMake : public eng::Layer, public SpriteMenuDelegate, public ElockViewDelegate {
  public:
    static constexpr int kTouchPriority = -130;
    static constexpr int kButtonPriority = -131;
    static constexpr int kBackTag = 3;
    static constexpr int kPanelTag = 2;
    static constexpr int kFirstTabTag = 30; // tabs 30 to 33
    static constexpr int kLockMarkTag = 40;
    static constexpr int kCreateTag = 41;
    static constexpr int kAlone = 1;
    static constexpr int kFourSlots = 2;
    static constexpr float kTeropInterval = 1.8f;
    static constexpr const char* kMsgConfirm =
        "討伐を受注しますか？\n受注すると討伐コインを\n1枚消費します。";

    // The room kind and variant a tab stands for; a tag outside 30 to 33 acts like 30.
    struct Kind {
        int kind;
        int l;
    };
    static Kind kindForTab(int tag);

    // A creation for `make` on `hub`; the template is held while the screen lives.
    static eng::Ptr<EnemyMake> create(MainScene* hub, const eng::Ptr<QVEMake>& make);

    void menuSelected(SpriteMenuD* tab, int tag) override;
    void goLock(eng::Node* = nullptr);
    void goUnLock(eng::Node* = nullptr);
    void setLockPass(const char* pin) override;
    void setTerop();
    // The create button: the raid-coin check with its one refresh.
    void checkMakeC(eng::Node* = nullptr) { coinCheck_.start(); }
    void checkMake(bool refresh) { coinCheck_.check(refresh); }
    void goUseEnemyCoin() { coinCheck_.useCoinItem(RaidCoinCheck::kCoinItem); }
    void goUseEnemyCoinM() { coinCheck_.useCoinItem(RaidCoinCheck::kCoinItemM); }
    void setWaitFalse() { coinCheck_.setWaitFalse(); }
    // The creation request; nothing without a template or while the hub is busy.
    void goMake();
    void goBack(eng::Node* = nullptr);

    int kind() const { return kind_; }
    int variant() const { return l_; }
    const std::string& pin() const { return pin_; }
    bool isWaiting() const { return coinCheck_.isWaiting(); }
    QVEMake* enemyTemplate() const { return template_.get(); }

    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch&) override { return true; }
    const char* kindName() const override { return "EnemyMake"; }

  private:
    EnemyMake();
    void build();
    void buildEnemy();
    void buildPanel();
    bool compRequest(QVReply& reply);

    eng::WeakPtr<MainScene> hub_;
    eng::Ptr<QVEMake> template_;
    int kind_ = 0;
    int l_ = 0;
    std::string pin_;
    RaidCoinCheck coinCheck_;
};
