// The arena match played back as a column of comic panels, turn by turn, from the room and the
// turn list the server sent: nothing is simulated, the client only paces and draws it. A plan of
// one-shot schedules (setup, p1, p2, clash, next per turn) ends in the result laid over the scene;
// from the third turn on, a downward stroke asks to skip to the result.
#pragma once
#include <string>
#include <vector>

#include "arena/QVAction.h"
#include "arena/QVPvpRoom.h"
#include "eng/Scene.h"
#include "shared/ComicManager.h"

class PvpBattle : public eng::Layer {
  public:
    static constexpr int kCoverTag = 500;
    static constexpr int kResultDepth = 500;
    static constexpr int kFirstSkippableTurn = 2;
    static constexpr int kDamageSteps = 13;
    static constexpr float kSwipe = 50;
    static constexpr float kSwipeWidth = 130;
    static constexpr const char* kMsgStart = "闘技場対戦が開始されました！";
    static constexpr const char* kMsgEnvironment =
        "熾烈な闘いにより場内環境が急変！\n互いのDefenseが大幅にDOWN！";
    static constexpr const char* kMsgSkip = "\n\nこの対戦の観覧を\nスキップしますか？";

    // A new scene whose playback takes over the room and the turn list; null when the match is not
    // playable (see PvpWaitLayer::isPlayable).
    static eng::Ptr<eng::Scene> scene(eng::Ptr<QVPvpRoom> room, QVTurnList turns);
    static eng::Ptr<PvpBattle> create();

    // Seconds one action panel takes before the next step: by the action's "t" and "s"; 0.6 for
    // none. A caption after the panel adds kCaptionSeconds.
    static float actionDelay(const QVAction* action);
    static constexpr float kCaptionSeconds = 1.2f;
    // The effect pictures of an action kind "s" of 1 or more, in the order they are added.
    static std::vector<std::string> effectPictures(int s);
    // One step of a hit-point display toward `target`.
    static int stepToward(int hitPoints, int target);
    // "%3.1f%%" of tenths of a percent.
    static std::string percentText(int hitPoints);

    void startBattle();
    void setDisplay(int side, QVPlayer* player);
    void startSetup();
    void actionP1();
    void actionP2();
    // Builds one action panel; the delay before the next step.
    float setPalyer(int side, QVPlayer* player);
    void actionAttack();
    void setDamage();
    void setNext();
    // Adds the result layer, once.
    void setResult();
    static void playEffect(eng::Node* node, void* data);

    QVPvpRoom* room() const { return room_.get(); }
    const QVTurnList& turns() const { return turns_; }
    size_t turnIndex() const { return index_; }
    ComicManager* comics() const { return comics_.get(); }
    bool isResultShown() const { return resultShown_; }

    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch& touch) override;
    void onTouchEnded(eng::Touch& touch) override;
    const char* kindName() const override { return "PvpBattle"; }

  private:
    PvpBattle() = default;
    bool init() override;
    const QVAction* action(int side) const;
    void showHitPoints(QVPlayer* player);
    float actionStep(int side);

    eng::Ptr<QVPvpRoom> room_;
    QVTurnList turns_;
    const QVTurn* turn_ = nullptr;
    eng::Ptr<ComicManager> comics_;
    size_t index_ = 0;
    eng::Vec2 touchStart_;
    bool resultShown_ = false;
};
