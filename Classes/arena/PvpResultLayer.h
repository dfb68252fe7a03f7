// The arena result, laid over the match playback: the outcome against the opponent, then the
// server's result (point change, experience, a level-up). Once the result is complete a tap
// closes an iris and returns to the hub with the arena my-page; the opponent's profile opens from
// its button. The result request is repeated from its error dialog until it succeeds.
#pragma once
#include "eng/Json.h"
#include "eng/Scene.h"

class PvpBattle;
class QVPlayer;
class QVReply;

class PvpResultLayer : public eng::Layer {
  public:
    static constexpr int kProfileTag = 100;
    static constexpr int kProfileDepth = 120;
    static constexpr int kIrisDepth = 500;
    static constexpr const char* kHubTitle = "幻獣闘技場";

    // `battle` is not owned: the result is its child.
    static eng::Ptr<PvpResultLayer> create(PvpBattle* battle);

    void getResult();
    // The point, experience and level-up presentation from a "RESULT_OK" reply.
    void setResult(const eng::JsonValue& reply);
    void setResultFinish() { finished_ = 1; }
    void selectOther(eng::Node* = nullptr);
    void goBack();
    static void playEffect(eng::Node* node, void* data);

    int finished() const { return finished_; }
    QVPlayer* opponent() const { return opponent_; }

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

    PvpBattle* battle_ = nullptr;
    QVPlayer* opponent_ = nullptr; // the playback's room holds it
    int finished_ = 0;
    bool leaving_ = false;
};
