// One enemy base during the war, above the hub at depth 120: its strength, its guards (the next
// defender marked, a down guard with its recovery time) and the attack, which costs one raid coin.
// While a guard stands the attack opens a guild-war battle room; otherwise it hits the base and
// the short presentation shows the damage.
#pragma once
#include <string>
#include <vector>

#include "eng/Scene.h"
#include "eng/Touch.h"
#include "guild/QVGvgAct.h"
#include "guild/QVGvgData.h"
#include "shared/RaidCoinCheck.h"

class MainScene;
class QVReply;

class GvgDetail : public eng::Layer {
  public:
    static constexpr const char* kMsgAttack = "陣を攻めますか？\n陣を攻めると討伐コインを\n1枚消費します。";
    static constexpr const char* kMsgGuarding =
        "\nすでに幻獣が\n陣の防衛に配置されている為\n陣を攻めることができません。";
    static constexpr const char* kMsgAway = "\n幻獣がお出かけ中の為\n陣を攻めることができません。";
    static constexpr const char* kMsgDownBy = "\n\n「%s」ギルドに\n倒されました。";
    static constexpr const char* kMsgBeaten = "\n\nすでに防衛幻獣が\n倒されています。";
    static constexpr const char* kMsgTaken = "\n\n陣の占有権が移りました。";
    static constexpr const char* kMsgRoundOver = "\n\nラウンドが終了しました。";
    static constexpr const char* kMsgRecovered = "\n防衛幻獣が復帰した為\n攻撃に失敗しました。";
    static constexpr int kAttackTag = 120;
    static constexpr int kEffectDepth = 121;

    // A new detail of base `baseId` in `area` on `hub` at depth 120; null without a hub.
    static eng::Ptr<GvgDetail> open(MainScene* hub, const std::string& baseId, int area);

    eng::WeakPtr<MainScene> hubScene;
    std::string baseId;
    int area = 0;

    void checkMake(bool refresh);
    void checkMakeC() { checkMake(true); }
    void goAttack();
    void goUseCoinID(int item) { coinCheck_.useCoinItem(item); }
    void goUseEnemyCoin() { goUseCoinID(RaidCoinCheck::kCoinItem); }
    void goUseEnemyCoinM() { goUseCoinID(RaidCoinCheck::kCoinItemM); }
    void setData(QVReply& reply);
    void setDisp();
    void setActs(const eng::JsonValue& array);
    void setActs();
    void checkDown(eng::Node* button);
    void goEffect();
    // After the attack: the area's list when the base was taken, else a fresh detail.
    void endAttack();
    void getendAttack(eng::Node*) { endAttack(); }
    void setBack();
    void setWaitFalse() { wait_ = false; }
    bool compRequest(QVReply& reply);

    // The standing guard that comes last in placement order; -1 when none stands.
    static int nextDefender(const std::vector<eng::Ptr<QVGvgAct>>& guards);

    QVGvgData* base() const { return base_.empty() ? nullptr : base_.front().get(); }
    const std::vector<eng::Ptr<QVGvgAct>>& guards() const { return guards_; }
    int damage() const { return damage_; }
    bool isTaken() const { return taken_; }
    bool isWaiting() const { return wait_ || coinCheck_.isWaiting(); }

    eng::Node* getParent() const override;
    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch&) override { return true; }
    const char* kindName() const override { return "GvgDetail"; }

  private:
    GvgDetail();
    MainScene* hub() const;
    void waitThenClear();
    void leave() { removeFromParent(); }
    // The base's detail request, or its retry while the hub is busy.
    void getDetail();

    std::vector<eng::Ptr<QVGvgData>> base_;
    std::vector<eng::Ptr<QVGvgAct>> guards_;
    int damage_ = 0;
    bool taken_ = false;
    bool wait_ = false;
    RaidCoinCheck coinCheck_;
};
