// The arena ranking: a popup over the hub, opened from the arena my-page. It asks the server once
// for the current ranking and the player's own history of past periods, shows one at a time with
// a mode button between them, and opens a row's player profile.
#pragma once
#include <memory>
#include <vector>

#include "arena/QVRanking.h"
#include "core/PopupView.h"
#include "core/QVRequestClaim.h"
#include "eng/Json.h"
#include "eng/TableViewCell.h"

class MainScene;
class QVReply;

class PvpRankingLayer : public PopupView {
  public:
    enum class Mode { List = 0, Log = 1 };

    static constexpr int kViewTag = 50;
    static constexpr int kModeTag = 80;
    static constexpr int kModePriority = -132;
    static constexpr int kProfileDepth = 121;
    static constexpr const char* kTitle = "闘技場ランキング";
    static constexpr const char* kMsgEmpty = "現在、表示できるランキングは\nありません。";

    static eng::Ptr<PvpRankingLayer> create(MainScene* hub);

    void setList(const eng::JsonValue& lst);
    void setLog(const eng::JsonValue& pvp);
    void setView(Mode mode);
    void changeMode(eng::Node* = nullptr);

    Mode mode() const { return mode_; }
    const std::vector<eng::Ptr<QVRanking>>& shown() const { return mode_ == Mode::List ? list_ : log_; }
    bool isRequestOut() const { return claim_->held(); }

    void onFirstEnter() override;
    void onExit() override;
    void onClose() override;

    const char* kindName() const override { return "PvpRankingLayer"; }

  private:
    PvpRankingLayer() = default;
    bool compRequest(QVReply& reply);
    void buildRow(eng::TableViewCell* cell, const QVRanking& row, int idx) const;
    void openProfile(const QVRanking& row);

    eng::WeakPtr<MainScene> hub_;
    std::vector<eng::Ptr<QVRanking>> list_, log_;
    Mode mode_ = Mode::List;
    // The request's busy flag and overlay: closing early hands the hub back at once, and the late
    // reply then changes nothing.
    std::shared_ptr<QVRequestClaim> claim_ = std::make_shared<QVRequestClaim>();
};
