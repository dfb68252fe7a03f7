// The current beast's status screen, laid over the home screen at depth 120: form name, class,
// experience and the four stats. The player spends the beast's free stat points here (plus and
// reset change only a pending allocation; confirm sends it), and starts the transformation or
// the level-cap release, each behind its own condition.
#pragma once
#include <array>
#include <string>

#include "core/QVMob.h"
#include "eng/LabelTTF.h"
#include "eng/Scene.h"
#include "eng/Touch.h"
#include "eng/Weak.h"
#include "startup/QVUpper.h"
#include "startup/StatusLayerOwner.h"

class MainScene;
class QVMainLayers;
class QVReply;

// The class letter of a form class: 1 "F" ... 7 "S", 8 "SS", 9 "SS+", any other "?".
const char* getClass(int formClass);

class StatusLayer : public eng::Layer {
  public:
    static constexpr int kDepth = 120; // on the hub overlay
    static constexpr int kTouchPriority = -130;
    static constexpr int kSheetButtonPriority = -131;
    static constexpr int kPictureButtonPriority = -132;
    static constexpr int kTutorialTransStep = 7; // the transformation is open whatever "t" is
    static constexpr int kFoxHops = 10;          // hops before the fox leaves and comes back

    static constexpr const char* kMsgNothingSpent = "\nステータスポイントを\n振り分けてください。";
    static constexpr const char* kMsgAwayPoints =
        "\n幻獣の外出中に\nステータスポイントの\n振り分けをすることは\nできません。";
    static constexpr const char* kMsgConfirm = "\nステータスポイントの\n振り分けを確定しますか？";
    static constexpr const char* kMsgDone = "\nステータスポイントの\n振り分けが完了しました！";
    static constexpr const char* kMsgCapHelp =
        "\n以下の条件を満たすことにより\nLvの上限を開放できます。\n\n・転生回数 8回\n・現在のLvが上限値";
    static constexpr const char* kMsgAwayTrans = "\n幻獣の外出中に\n変化することは\nできません。";
    static constexpr const char* kMsgAwayUnlimit = "\n幻獣の外出中に\nLv上限開放をすることは\nできません。";

    // `home` is the screen below (the hub is reached through it); `starts` runs the two scene
    // starts (normally the same object). Either may be null: then confirm, transformation and
    // release do nothing.
    static eng::Ptr<StatusLayer> create(QVMainLayers* home, StatusLayerOwner* starts);

    // Whether the transformation button is active for this beast at this tutorial step.
    static bool canTransform(const QVMob& mob, int tutorialStep);
    // Levels still missing before the transformation opens (class above 6: 20 - t, else 5 - t).
    static int levelsToTransform(const QVMob& mob);
    // The release button shows: rebirths above 7 and the level at the cap, the cap below 250.
    static bool canUnlimit(const QVMob& mob);
    // The fox shows once the cap has reached its last step (above 249).
    static bool showsFox(const QVMob& mob);
    // rate x value / 100, remainder dropped.
    static int effective(int rate, int value);

    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    // Claims every touch so that the home screen below receives none.
    bool onTouchBegan(eng::Touch&) override { return true; }
    const char* kindName() const override { return "StatusLayer"; }

    // --- button actions ---
    void setCheck(eng::Node*);
    void resetPoint(eng::Node*);
    void upStm(eng::Node*);
    void upAtk(eng::Node*);
    void upDef(eng::Node*);
    void upLuk(eng::Node*);
    void setBack(eng::Node*);
    void setTrans(eng::Node*);
    void setUnlimit(eng::Node*);
    void helpUnlimit(eng::Node*);
    void foxJump(eng::Node*);
    // The Yes of the confirmation: sends the pending allocation.
    void setSubmit();

    const QVUpper& pending() const { return *upper_; }
    int foxHops() const { return foxHops_; }

  private:
    StatusLayer() = default;
    bool init() override;
    MainScene* hub() const;
    // The hub, or this screen when there is none.
    eng::Node* dialogParent();
    // The transformation's and the cap release's button: a beast that is away gets `awayMsg`,
    // otherwise the music stops and the owner's `start` opens its scene.
    void leaveFor(const char* awayMsg, void (StatusLayerOwner::*start)());
    void buildHead();
    void buildTransButton();
    void buildCapButtons();
    void setStatus();
    void resetStatus();
    void up(int row);
    bool compRequest(QVReply& reply);
    // The form's fields after the token: only the stats with points pending.
    std::string formFields() const;

    eng::WeakPtr<QVMainLayers> home_;
    eng::Weak<StatusLayerOwner> starts_; // the screen that starts a transformation or limit break
    eng::Ptr<QVMob> mob_;
    // Kept until the screen is destroyed: a reply may arrive after the screen has closed.
    eng::Ptr<QVUpper> upper_;
    int foxHops_ = 0;

    eng::Ptr<eng::LabelTTF> pointsLabel_;
    std::array<eng::Ptr<eng::LabelTTF>, 4> values_;
    std::array<eng::Ptr<eng::LabelTTF>, 4> effects_;
    std::array<eng::Ptr<eng::Node>, 4> arrows_;
    eng::Ptr<eng::Node> fox_;
};
