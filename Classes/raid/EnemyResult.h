// The raid result, laid over the battle when it ends: the outcome (won or lost) over the dimmed
// battle, the request for the result, the review request once per installation and the way back
// to the raid lobby. It swallows every touch that reaches it, so the battle below sees none; it is
// no hub screen, so its requests leave the hub's busy flag alone and its dialogs go on itself.
//
// Until the rewards' presentation is built, a "RES_OK" shows the back button only.
#pragma once
#include "core/SpriteMenuDelegate.h"
#include "eng/Scene.h"
#include "eng/Weak.h"

class EnemyBattle;
class QVReply;

class EnemyResult : public eng::Layer, public SpriteMenuDelegate {
  public:
    // The review flag: set once the review request has been shown.
    static constexpr const char* kReviewKey = "Rv7kQ2mX9pL4tW8nB3cF6hJ1sD5gZ0aY";
    static constexpr const char* kMsgReview =
        "いつも蒼角紀行２を遊んで\nいただきありがとうございます！\n\nもしよろしければアプリの\n評価をお願いします！\n運営チームの励みになります！\nこれからも頑張ってまいります！";
    static constexpr const char* kLobbyTitle = "幻獣討伐";
    static constexpr int kBackTag = 100;
    static constexpr int kIrisDepth = 500;

    static eng::Ptr<EnemyResult> create();
    void setBattle(EnemyBattle* battle);

    void getResult();
    bool compRequest(QVReply& reply);
    void setResultFinish();
    void startPushReview(eng::Node* = nullptr);
    // The back button: the iris, then goBack.
    void finishResult(eng::Node* = nullptr);
    void goBack();

    bool isFinished() const { return finished_ == 1; }
    bool isWaiting() const { return waiting_; }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch&) override { return true; }
    void onTouchEnded(eng::Touch&) override {}
    const char* kindName() const override { return "EnemyResult"; }

  private:
    EnemyResult() = default;
    void showOutcome();
    void addBackButton();

    eng::WeakPtr<EnemyBattle> battle_;
    int finished_ = 0;
    bool waiting_ = false;
    bool coinRefreshDone_ = false;
    bool entered_ = false;
};
