// The brawl raid's list popup in one of four uses: the prizes for repelling a boss (from the
// brawl-raid screen), the total-damage and attack-count rankings (from the result) and the ranking
// of a boss's last appearance (from the boss list). It asks the server as it opens and shows the
// rows when the answer comes; a ranking row opens that player's profile above it.
#pragma once
#include <memory>
#include <vector>

#include "core/PopupView.h"
#include "core/QVItemD.h"
#include "eng/Json.h"
#include "eng/TableViewCell.h"
#include "eng/Weak.h"
#include "raid/QVRank.h"

class QVRequestClaim;
class MainScene;
class QVReply;

class BossPopup : public PopupView {
  public:
    static constexpr int kPrizes = 0, kDamageRanking = 1, kCountRanking = 2, kLastRanking = 3;
    static constexpr int kDefaultPriority = -130;
    static constexpr int kProfileDepth = 123; // above the popup
    static constexpr const char* kMsgNoRanking = "現在、ランキングの履歴は\nありません。";

    static eng::Ptr<BossPopup> create();
    // A popup of `mode` for boss `bossId`, added to `hub` at `depth`; null without a hub.
    static BossPopup* open(MainScene* hub, int mode, int bossId, int priority, int depth);

    // Rows from the reply array "lst", read as prizes in mode 0 and as ranking rows otherwise.
    void setData(const eng::JsonValue& lst);
    void onClose() override;

    void makeCellItem(eng::TableViewCell* cell, int idx);
    void makeCellRank(eng::TableViewCell* cell, int idx);

    void onEnter() override;
    void onExit() override;
    const char* kindName() const override { return "BossPopup"; }

    eng::WeakPtr<MainScene> hubScene;
    int mode = 0;
    int bossId = 0;

  private:
    BossPopup();
    bool compRequest(QVReply& reply);
    size_t rowCount() const { return mode == kPrizes ? prizes_.size() : ranks_.size(); }
    void buildRow(eng::TableViewCell* cell, int idx);
    // A ranking row opens that player's profile above the popup.
    void openProfile(int idx);

    std::vector<eng::Ptr<QVItemD>> prizes_;
    std::vector<eng::Ptr<QVRank>> ranks_;
    std::shared_ptr<QVRequestClaim> claim_;
    bool sent_ = false;
};
