// The guild-war defence (hub layer 81): one own base with its strength and its four guard slots.
// Until the war begins there, the current beast is placed on the base or taken off it; a guard's
// slot opens its owner's profile. The hub opens it, without a base id, while the current beast
// guards a base; the server then answers with that base.
#pragma once
#include <string>
#include <vector>

#include "core/SpriteMenuDelegate.h"
#include "guild/QVGvgAct.h"
#include "guild/QVGvgData.h"
#include "hub/QVMainLayers.h"

class QVReply;

class GvgDefense : public QVMainLayers, public SpriteMenuDelegate {
  public:
    static constexpr const char* kMsgAskPlace =
        "「%s」を\n配置しますか？\n\n配置された順に\n大将・副将・次鋒・先鋒として\n陣の防衛を行います。";
    static constexpr const char* kMsgAskCancel = "\n\n配置を取り消しますか？";
    static constexpr const char* kMsgAway = "\n配置に失敗しました。\n\n幻獣がお出かけ中です。";
    static constexpr const char* kMsgPlaced =
        "「%"
        "s」の\n配置に成功しました！\n\n対抗戦が開始されると\n変更を行えなくなりますので\nご注意ください。";
    static constexpr const char* kMsgFull = "\n配置に失敗しました。\n\nすでに全ての枠が埋まっています。";
    static constexpr const char* kMsgOneBeast =
        "\n配置に失敗しました。\n\n配置できるのは１ユーザーにつき\n幻獣１体までです。";
    static constexpr const char* kMsgCancelled = "\n\n配置を解除しました！";
    static constexpr const char* kMsgBaseLost = "\n陣の占有権が移ったか、\n防衛準備時間が終了しました。";
    static constexpr const char* kMsgRoundOver = "\n\nラウンドが終了しました。";
    static constexpr int kContentDepth = 90;
    static constexpr int kSlotTag = 20;
    static constexpr int kButtonTag = 22;

    static eng::Ptr<GvgDefense> create();

    // The base's "bx"; empty for the base the current beast guards.
    std::string baseId;

    void checkSetDefense();
    void setDefense();
    void checkCxlDefense();
    void cxlDefense();
    void goBack();
    void setData(QVReply& reply);
    void setDisp();
    void setActs(const eng::JsonValue& array);
    void setActs();
    void menuSelected(SpriteMenuD* button, int tag) override;
    void setWaitFalse() { wait_ = false; }
    bool compRequest(QVReply& reply);

    QVGvgData* base() const { return base_.empty() ? nullptr : base_.front().get(); }
    const std::vector<eng::Ptr<QVGvgAct>>& guards() const { return guards_; }
    const std::string& guildName() const { return guildName_; }
    bool isMine() const { return mine_; }
    bool isWaiting() const { return wait_; }
    eng::Node* content() const { return content_.get(); }

    void onEnter() override;
    void onExit() override;
    const char* kindName() const override { return "GvgDefense"; }

  private:
    GvgDefense();
    void getDetail();
    void reload();
    void waitThenClear();
    bool post(const char* path, std::string fields);

    eng::Ptr<eng::Node> content_;
    std::vector<eng::Ptr<QVGvgAct>> guards_;
    std::vector<eng::Ptr<QVGvgData>> base_;
    std::string guildName_;
    bool mine_ = false;
    bool wait_ = false;
};
