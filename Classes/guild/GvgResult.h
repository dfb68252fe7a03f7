// The guild war's outcome, a popup above the hub: the guild's bases per area, its score and rank,
// the reward when one can be claimed, and a ranking of guilds whose rows open a profile.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/PopupView.h"
#include "eng/TableView.h"
#include "guild/QVResult.h"

class MainScene;
class QVReply;
class QVRequestClaim;

class GvgResult : public PopupView {
  public:
    static constexpr const char* kTitleScore = "対抗戦 獲得スコア";
    static constexpr const char* kTitleRanking = "対抗戦ランキング";
    static constexpr const char* kMsgRewardOver = "\n\n報酬受取り期間が終了しました。";
    static constexpr const char* kMsgReceived = "\n\nすでに報酬は受け取り済みです。";
    static constexpr const char* kMsgNoRanking = "現在、表示できるランキングは\nありません。";
    static constexpr int kTableTag = 50, kTextTag = 60, kRewardTag = 59, kToggleTag = 80, kNoteTag = 100;
    static constexpr int kRowWidth = 500, kRowHeight = 140;
    static constexpr int kProfileDepth = 121;

    // What the score view shows, copied from the last score reply.
    struct Score {
        std::string gn;
        std::array<int, 6> bases{};
        int p = 0;
        int r = 0;
    };

    static eng::Ptr<GvgResult> create();
    // A new popup on `hub` at depth 120; null without a hub.
    static eng::Ptr<GvgResult> open(MainScene* hub);

    eng::WeakPtr<MainScene> hubScene;

    void getReward();
    void setDisp(QVReply& reply, int state);
    void setList(const eng::JsonValue& area);
    void setScore();
    void setRanking();
    void changeMode();
    void setNg(int kind);
    bool compRequest(QVReply& reply);
    void onClose() override;

    int mode() const { return mode_; }
    int rewardState() const { return rewardState_; }
    const Score& score() const { return score_; }
    const std::vector<eng::Ptr<QVResult>>& ranking() const { return ranking_; }

    void onFirstEnter() override;
    void onExit() override;
    const char* kindName() const override { return "GvgResult"; }

  private:
    GvgResult();
    MainScene* hub() const;
    // Sends `path` with the hub's busy flag held by this popup alone, so that closing it can let
    // the flag go and a late answer touches nothing; false when not sent.
    bool send(const char* path);
    void endRequest();
    void clearViews();
    void addToggle(const char* normal, const char* pressed);
    void buildRow(eng::TableViewCell* cell, const QVResult& row);
    void tapRow(const eng::Ptr<QVResult>& entry);

    std::vector<eng::Ptr<QVResult>> ranking_;
    Score score_;
    int mode_ = 0;
    int rewardState_ = 0;
    std::shared_ptr<QVRequestClaim> claim_; // the request out: the busy flag and the overlay
    bool closing_ = false;                  // asks nothing more once the close has begun
};
