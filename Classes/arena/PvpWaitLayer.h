// The arena lobby: a hub screen shown while the current beast waits in the arena. It asks the
// server at intervals whether a match has been made; when one arrives and holds a playable match,
// it reveals the opponent, closes an iris over the hub and hands the match to the playback scene.
#pragma once
#include "arena/QVAction.h"
#include "arena/QVPvpRoom.h"
#include "core/QVRequestClaim.h"
#include "eng/Json.h"
#include "hub/QVMainLayers.h"

class QVReply;

class PvpWaitLayer : public QVMainLayers {
  public:
    static constexpr int kWindowTag = 40;
    static constexpr int kNoticeTag = 60;
    static constexpr int kFigureTag = 61;
    static constexpr int kSilhouetteTag = 5;
    static constexpr int kIrisDepth = 280;
    static constexpr int kPictureIds = 192; // silhouettes are drawn from 1 to this
    static constexpr float kFirstPoll = 1.6f;
    static constexpr float kNextPoll = 6;
    static constexpr float kBusyRetry = 4;
    static constexpr float kIrisWait = 4.5f;
    static constexpr const char* kTitle = "闘技場ロビー";

    static eng::Ptr<PvpWaitLayer> create();

    // Whether the playback can play this match: both participants, not both the player's own, at
    // least one turn, and every turn with both actions.
    static bool isPlayable(const QVPvpRoom* room, const QVTurnList& turns);

    // One poll of the server (retried later while the hub is busy).
    void checkPvp();
    // Builds the room from "rom" and the turn list from "act"; false when the match is not playable.
    bool setPvp(const eng::JsonValue& reply);
    // The matching presentation; only with a match.
    void startBattle();
    // Hands the match to the playback scene.
    void goBattle();

    QVPvpRoom* room() const { return room_.get(); }
    const QVTurnList& turns() const { return turns_; }
    bool isStarting() const { return starting_; }

    void onFirstEnter() override;
    void onExit() override;
    const char* kindName() const override { return "PvpWaitLayer"; }

  private:
    PvpWaitLayer();
    void build();
    bool compRequest(QVReply& reply);
    void passSilhouette();
    void resetShutters();

    eng::Ptr<QVPvpRoom> room_;
    QVTurnList turns_;
    bool hasTurns_ = false;
    bool starting_ = false;
    // The hub stays busy from the match's arrival until the lobby leaves for the playback.
    QVRequestClaim presenting_;
};
