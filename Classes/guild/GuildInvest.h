// The guild investment: the player moves money from the own purse into the guild; a guild level
// rise that the server reports is celebrated with the level-up letters.
#pragma once
#include "core/CounterObject.h"
#include "guild/QVGuildLayers.h"

class QVReply;

class GuildInvest : public QVGuildLayers {
  public:
    static constexpr int kMinAmount = 100;
    static constexpr int kMaxAmount = 99999900;
    static constexpr const char* kMsgBadAmount =
        "\n投資金額が不正です。\n\n100qv以上、所持金未満で\n設定してください。";
    static constexpr const char* kMsgAsk = "\nギルド投資\n%sqv\n\n投資を開始しますか？";
    static constexpr const char* kMsgDone = "\n\nギルドへの投資が\n正常に完了しました！";

    static eng::Ptr<GuildInvest> create();

    eng::Ptr<CounterObject> counter;

    // Whether `amount` may go out of `money`: at least 100 and less than the money held.
    static bool isValidAmount(int amount, double money);
    void setInfo();
    void checkInvest();
    void setInvest();
    void setLvup();

    void onEnter() override;
    const char* kindName() const override { return "GuildInvest"; }

  private:
    GuildInvest() = default;
    bool compRequest(QVReply& reply);
    int amount() const { return counter ? counter->getCount() : 0; }
};
