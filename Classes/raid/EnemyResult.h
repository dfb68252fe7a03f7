// The raid result, laid over the battle when it ends: the outcome (won or lost) over the dimmed
// battle, the request for the result and the presentation of what was won (items, money, each
// participant's experience and level), the participants' profile buttons, the way back to the raid
// lobby and, for the room's owner, the re-order of the same raid through the raid-coin check. The
// raid coins keep counting while it shows. It swallows every touch that reaches it, so the battle
// below sees none; it is no hub screen, so its requests leave the hub's busy flag alone and its
// dialogs go on itself.
#pragma once
#include "core/SpriteMenuDelegate.h"
#include "core/SpriteMenu_v3.h"
#include "eng/Json.h"
#include "eng/Scene.h"
#include "eng/Weak.h"
#include "shared/RaidCoinCheck.h"

class EnemyBattle;
class QVReply;

class EnemyResult : public eng::Layer, public SpriteMenuDelegate {
  public:
    // The review flag: set once the review request has been shown.
    static constexpr const char* kReviewKey = "Rv7kQ2mX9pL4tW8nB3cF6hJ1sD5gZ0aY";
    static constexpr const char* kMsgReview =
        "いつも蒼角紀行２を遊んで\nいただきありがとうございます！\n\nもしよろしければアプリの\n評価をお願いし"
        "ます！\n運営チームの励みになります！\nこれからも頑張ってまいります！";
    static constexpr const char* kMsgReorder =
        "討伐を受注しますか？\n受注すると討伐コインを\n1枚消費します。";
    static constexpr const char* kMsgReorderNg = "\n\n\n再受注に失敗しました。";
    static constexpr const char* kLobbyTitle = "幻獣討伐";
    // The back button and the first participant share tag 100; the screen keeps its buttons.
    static constexpr int kBackTag = 100;
    static constexpr int kReorderTag = 101;
    static constexpr int kFirstActTag = 100;
    static constexpr int kFirstTileTag = 9000;
    static constexpr int kPictureDepth = 100;
    static constexpr int kTotalDepth = 105;
    static constexpr int kProfileDepth = 120;
    static constexpr int kDialogDepth = 500;
    static constexpr int kDialogTag = 290;
    static constexpr int kIrisDepth = 500;
    static constexpr int kButtonPriority = -135;
    static constexpr int kActPriority = -1;
    static constexpr eng::Color3B kButtonColour{161, 66, 87};
    static constexpr eng::Color3B kBackBesideColour{125, 56, 74};

    static eng::Ptr<EnemyResult> create();
    void setBattle(EnemyBattle* battle);

    void getResult();
    bool compRequest(QVReply& reply);
    // The presentation of the reply's "res"; times are seconds after the reply.
    void setResult_v2(const eng::JsonValue& res);
    // Action step: plays the sound whose name `data` points to (a static text).
    static void playEffect(eng::Node* node, void* data);
    void setButtonEnableTrue(eng::Node* button);
    void setResultFinish();
    void startPushReview(eng::Node* = nullptr);
    // A participant's button: that player's profile.
    void menuSelected(SpriteMenuD* button, int tag) override;
    // The back button: the iris, then goBack.
    void finishResult(eng::Node* = nullptr);
    void goBack();
    // The re-order button: the raid-coin check, then the confirmation whose OK runs reorder.
    void reorderC(eng::Node* = nullptr);
    void useCoin() { coinCheck_.useCoinItem(RaidCoinCheck::kCoinItem); }
    void useCoinM() { coinCheck_.useCoinItem(RaidCoinCheck::kCoinItemM); }
    // The iris, then reorderPost.
    void reorder();
    void reorderPost();
    bool compReorderRequest(QVReply& reply);
    void setWait(bool flag) { busy_ = flag; }
    // The raid-coin counter, every second while the result shows.
    void coinObserver();
    void setCoinInterval();

    bool isFinished() const { return finished_ == 1; }
    // A re-order step or the way back is running.
    bool isBusy() const { return busy_ || coinCheck_.isWaiting(); }
    bool hasRefreshMark() const { return refreshMark_; }
    SpriteMenu_v3* backButton() const { return back_.get(); }
    SpriteMenu_v3* reorderButton() const { return reorder_.get(); }

    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch&) override { return true; }
    void onTouchEnded(eng::Touch&) override {}
    const char* kindName() const override { return "EnemyResult"; }

  private:
    EnemyResult();
    void showOutcome();
    // The won items from `delay`; the number of tiles.
    int showDrops(const eng::JsonValue& drops);
    // The money line; whether it shows.
    bool showReward(int reward, int own, float d);
    // The participants' buttons from `d`; the e of the last one.
    float showActs(const eng::JsonValue& res, float d);
    eng::Ptr<SpriteMenu_v3> addButton(const char* text, void (EnemyResult::*go)(eng::Node*), int tag, float x,
                                      float after);
    void closeIris();

    eng::WeakPtr<EnemyBattle> battle_;
    RaidCoinCheck coinCheck_;
    eng::WeakPtr<SpriteMenu_v3> back_;
    eng::WeakPtr<SpriteMenu_v3> reorder_;
    eng::WeakPtr<eng::Node> iris_;
    int finished_ = 0;
    bool busy_ = false;
    bool refreshMark_ = false;
};
