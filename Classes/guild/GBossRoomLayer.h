// The guild raid room: a full-screen layer above the hub with the boss on a turning floor, its
// stamina bar, stage and phase, four participant slots and one action button (join, attack or
// cancel). While the player takes part it asks the server again ten seconds after each answer.
// It swallows every touch below it; its back button returns to the raid top.
#pragma once
#include <string>
#include <vector>

#include "core/SpriteMenuDelegate.h"
#include "eng/Json.h"
#include "eng/Scene.h"
#include "guild/QVGbossAct.h"
#include "shared/RaidCoinCheck.h"

class GBossTopLayer;
class MainScene;
class PictureButton;
class QVReply;
class QVRequest;

class GBossRoomLayer : public eng::Layer, public SpriteMenuDelegate {
  public:
    static constexpr int kDepth = 120;
    static constexpr int kAttackDepth = 121;
    static constexpr int kResultDepth = 122;
    static constexpr int kDialogTag = 111; // the coin check's and the cancel's dialogs on the hub
    static constexpr int kFloorTag = 50;
    static constexpr int kBossTag = 51;
    static constexpr int kStageTag = 52;
    static constexpr int kPlateTag = 53;
    static constexpr int kGaugeTag = 54;
    static constexpr int kActionTag = 55;
    static constexpr int kSlotTag = 70; // 70 to 73
    static constexpr int kIconTag = 80; // 80 to 83
    static constexpr int kClockNumberTag = 90;
    static constexpr int kClockFaceTag = 91;
    static constexpr int kClockHandTag = 92;
    static constexpr int kSlots = 4;
    static constexpr int kClockStart = 10;
    static constexpr int kMaxStage = 20;
    static constexpr float kBarWidth = 241;

    static constexpr const char* kMsgJoin = "攻略戦に参加しますか？\n参加すると討伐コインを\n1枚消費します。";
    static constexpr const char* kMsgAskCancel =
        "\nこの攻略戦の参加を\n取り消しますか？\n\n討伐コインは返却されません。";
    static constexpr const char* kMsgAway = "\n\n幻獣はお出かけ中です。";
    static constexpr const char* kMsgEntryNg = "\n\n参加できませんでした。";
    static constexpr const char* kMsgCancelNg = "\n\n取り消しができませんでした。";
    static constexpr const char* kMsgEnded = "\n\nすでにイベントが\n終了しています。";

    // What the action button does for an entry state and "cd" flag.
    enum class Action { None, Join, Attack, Cancel };
    struct ActionChoice {
        Action action = Action::None;
        bool startsClock = false; // the countdown is set to 10
    };
    static ActionChoice actionFor(int entryState, bool cd);
    // The stage shown for a count (count / 4 + 1, at most 20) and the phase (count mod 4).
    static int stageOf(int count);
    static int phaseOf(int count);
    // The front bar's horizontal scale: stamina / maximum of the full width, 0 without a maximum.
    static float barScale(int stamina, int maximum);

    static eng::Ptr<GBossRoomLayer> create();

    // Set by the top before the room is added: the boss comes from it, and it asks again when
    // the room closes.
    void setTop(GBossTopLayer* top);

    int stamina = 0;
    int maxStamina = 0;
    int count = 0;
    std::vector<eng::Ptr<QVGbossAct>> acts;
    int countdown = 0;
    int entryState = 0;
    bool cdFlag = false;
    bool attacked = false;
    int countBeforeAttack = 0;

    void goCheck();
    // The refresh at the end of the attack presentation.
    void getCheck() { goCheck(); }
    void setData(const eng::JsonValue& root);
    void setDisp();
    void setTitmer();
    void checkJoin(bool refresh);
    void checkJoinC() { checkJoin(true); }
    void goJoin();
    void checkCancel();
    void goCancel();
    void goAttack();
    void goEffect(int damage);
    void goResult();
    void goBack();
    void goTitle();
    void menuSelected(SpriteMenuD* button, int tag) override;

    int bossId() const { return bossId_; }
    PictureButton* actionButton() const;

    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch&) override { return true; }
    const char* kindName() const override { return "GBossRoomLayer"; }

  private:
    GBossRoomLayer();
    MainScene* hub() const { return hub_.get(); }
    bool hubBusy() const;
    bool hasDialog() const;
    bool actionDisabled() const;
    void setActionEnabled(bool enabled);
    void removeClock();
    void post(QVRequest request);
    bool compRequest(QVReply& reply);
    void addElement(eng::Node* node, int tag, int& depth);
    // One builder per panel of the room; `isNew`: the panel is not in the room yet, and plays its
    // entrance.
    using Builder = eng::Ptr<eng::Node> (GBossRoomLayer::*)(bool isNew);
    // The panel with `tag` replaced by a fresh one at the next depth.
    void replacePanel(int tag, int& depth, bool isNew, Builder build);
    eng::Ptr<eng::Node> buildFloor(bool isNew);
    eng::Ptr<eng::Node> buildBoss(bool isNew);
    eng::Ptr<eng::Node> buildStage(bool isNew);
    eng::Ptr<eng::Node> buildPlate(bool isNew);
    eng::Ptr<eng::Node> buildGauge(bool isNew);
    eng::Ptr<eng::Node> buildSlot(int slot, bool isNew);
    eng::Ptr<eng::Node> buildIcon(size_t act, bool isNew);
    eng::Ptr<eng::Node> buildAction(bool isNew);

    eng::WeakPtr<GBossTopLayer> top_;
    eng::WeakPtr<MainScene> hub_;
    int bossId_ = 0;
    int bossType_ = 0;
    std::string bossName_;
    RaidCoinCheck coinCheck_;
    bool joining_ = false; // inside checkJoin's own call of the coin check
};
