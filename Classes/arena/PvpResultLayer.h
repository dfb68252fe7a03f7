// The arena result, laid over the match playback: the outcome against the opponent, then the
// server's result (point change, experience, a level-up). Once the result is complete a tap
// closes an iris and returns to the hub with the arena my-page; the opponent's profile opens from
// its button. The result request is repeated from its error dialog until it succeeds.
#pragma once
#include "arena/QVPlayer.h"
#include "arena/QVPvpRoom.h"
#include "eng/Json.h"
#include "eng/Scene.h"

class QVReply;

class PvpResultLayer : public eng::Layer {
  public:
    static constexpr int kProfileTag = 100;
    static constexpr int kProfileDepth = 120;
    static constexpr int kIrisDepth = 500;
    static constexpr const char* kHubTitle = "幻獣闘技場";

    // `room`: the match the playback showed; the result keeps it (it is the playback's child, so
    // it holds the record rather than the playback).
    static eng::Ptr<PvpResultLayer> create(eng::Ptr<QVPvpRoom> room);

    void getResult();
    // The point, experience and level-up presentation from a "RESULT_OK" reply.
    void setResult(const eng::JsonValue& reply);
    void setResultFinish() { finished_ = 1; }
    void selectOther(eng::Node* = nullptr);
    void goBack();
    static void playEffect(eng::Node* node, void* data);

    int finished() const { return finished_; }
    QVPlayer* opponent() const { return opponent_.get(); }

    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch& touch) override;
    void onTouchEnded(eng::Touch& touch) override;
    const char* kindName() const override { return "PvpResultLayer"; }

  private:
    PvpResultLayer() = default;
    bool compRequest(QVReply& reply);
    void present(int outcome, bool won);
    void addLevelUp();

    eng::Ptr<QVPvpRoom> room_;
    eng::Ptr<QVPlayer> opponent_;
    int finished_ = 0;
    bool leaving_ = false;
};
