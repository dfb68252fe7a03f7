// The founding page of the search screen: the count of guild keys held and, with one, a name box
// and the founding button. Founding uses up one key.
#pragma once
#include <string_view>

#include "eng/EditBox.h"
#include "guild/GuildPickup.h"

class QVReply;

class GuildMake : public eng::Layer, public eng::EditBoxDelegate {
  public:
    static constexpr int kKeyKind = 2;
    static constexpr int kKeyId = 90;
    static constexpr int kMinNameLength = 3; // characters
    static constexpr int kMaxNameLength = 12;
    static constexpr const char* kMsgNoKey =
        "新たにギルドを作成するには\nアイテム「ギルドの鍵」が\n１個必要です。";
    static constexpr const char* kMsgAskMake = "\nギルド\n「%s」\n\nを作成しますか？";
    static constexpr const char* kMsgShortName = "\nギルドの名前は３文字以上で\n入力してください。";
    static constexpr const char* kMsgMade = "\n\nおめでとうございます！\nギルド作成に成功しました！";
    static constexpr const char* kMsgRefused =
        "\nギルド作成できませんでした。\nギルドの名前を\n再度入力してください。";
    static constexpr const char* kMsgWithin72Hours =
        "\n\nギルド脱退から72時間は\n新たなギルドに所属することが\nできません。";
    static constexpr const char* kMsgNowWar =
        "\n\nギルド対抗戦期間中の為\nギルドを作成することが\nできません。";

    static eng::Ptr<GuildMake> create(GuildPickup* pickup);

    eng::WeakPtr<GuildPickup> pickup;
    eng::WeakPtr<MainScene> hubScene;

    // Whether a typed name may found a guild: not empty and more than 2 characters.
    static bool isValidName(std::string_view name);
    eng::EditBox* nameBox() const { return box_.get(); }
    void checkMake();
    void goMake();
    void goGuild();

    void editBoxReturn(eng::EditBox*) override {}
    void onFirstEnter() override;
    const char* kindName() const override { return "GuildMake"; }

  private:
    GuildMake() = default;
    bool compRequest(QVReply& reply);

    eng::Ptr<eng::EditBox> box_;
};
