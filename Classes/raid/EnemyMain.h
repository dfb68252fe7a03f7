// The raid hub: the hub screen (id 29) that the raid button opens with the current beast at home.
// Three buttons lead to the raid lobby, the brawl raids and the arena; when the server offers raid
// templates, a create button lists them, and a ticker runs through the arena's win streaks.
#pragma once
#include <vector>

#include "eng/ClippingNode.h"
#include "eng/Json.h"
#include "hub/QVMainLayers.h"
#include "raid/QVEMake.h"
#include "raid/QVPvpLog.h"

class QVReply;

class EnemyMain : public QVMainLayers {
  public:
    static constexpr int kFirstButtonTag = 11; // 11 raids, 12 brawl raids, 13 arena
    static constexpr int kCreateTag = 14;
    static constexpr int kTickerTag = 20;
    static constexpr float kTickerStep = 3.0f;
    static constexpr float kTickerDelay = 0.8f;

    static eng::Ptr<EnemyMain> create();

    // Fill the screen from the reply's "lst", "act" and "pvp"; a missing value shows nothing.
    void setEnemy(const eng::JsonValue& lst);
    void setBoss(const eng::JsonValue& act);
    void setPvp(const eng::JsonValue& pvp);
    // One step of the win-streak ticker.
    void updatePvp();

    // The buttons; each does nothing while the hub is busy.
    void goEnemy(eng::Node* = nullptr);
    void goBoss(eng::Node* = nullptr);
    void goPvsP(eng::Node* = nullptr);
    void goEnemyMake(eng::Node* = nullptr);

    const std::vector<eng::Ptr<QVEMake>>& templates() const { return templates_; }
    const std::vector<eng::Ptr<QVPvpLog>>& streaks() const { return streaks_; }
    int tickerIndex() const { return tickerIndex_; }

    void onFirstEnter() override;
    void onExit() override;
    const char* kindName() const override { return "EnemyMain"; }

  private:
    EnemyMain();
    void setMain();
    bool compRequest(QVReply& reply);
    // The hub when it is not busy; null otherwise.
    MainScene* idleHub() const;

    std::vector<eng::Ptr<QVEMake>> templates_;
    std::vector<eng::Ptr<QVPvpLog>> streaks_;
    int tickerIndex_ = 0;
    eng::WeakPtr<eng::ClippingNode> ticker_;
};
