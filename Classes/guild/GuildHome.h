// One guild's page: name, level, members, owner, public tags and profile text, and the one
// membership action that fits the player: a join request without a guild, or on the own guild
// leaving it (or withdrawing a pending request). Shown from a search row (mode 0, fetched), from a
// player's profile (mode 1, fetched) or from the guild menu (mode 2, the guild screen's record).
// Every membership change it causes ends with a new guild screen.
#pragma once
#include "core/QVRequest.h"
#include "eng/ScrollView.h"
#include "guild/QVGuild.h"
#include "guild/QVGuildLayers.h"

class QVReply;

class GuildHome : public QVGuildLayers {
  public:
    static constexpr int kFromSearch = 0;
    static constexpr int kFromProfile = 1;
    static constexpr int kOwnGuild = 2;
    static constexpr int kButtonTag = 10;
    static constexpr const char* kMsgAskRequest = "\nこのギルドに加入申請を\nしますか？";
    static constexpr const char* kMsgAskCancel = "\nこのギルドの加入申請を\n取り消しますか？";
    static constexpr const char* kMsgAskLeave = "\nこのギルドから脱退\nしますか？";
    static constexpr const char* kMsgAskMasterLeave =
        "あなたはギルドマスターです。\n脱退する前に管理者を\n一人以上設定してください。\n\n本当に脱退してよろ"
        "しいですか？";
    static constexpr const char* kMsgRequested =
        "このギルドに加入申請を\nしました！！\n\n申請は完了しましたが\n正式なメンバーではありません。\n受理さ"
        "れるまでお待ち下さい。";
    static constexpr const char* kMsgWithin72Hours =
        "\n\nギルド脱退から72時間は\n新たなギルドに所属することが\nできません。";
    static constexpr const char* kMsgWithdrawn = "\nギルドの加入申請を\n取り消しました。";
    static constexpr const char* kMsgLeft = "\n\nギルドから脱退しました。";
    static constexpr const char* kMsgNowWar =
        "\n\nギルド対抗戦期間中の為\nギルドに加入・脱退をすることが\nできません。";
    static constexpr const char* kMsgNowRaid =
        "\n\n攻略戦期間中の為\nギルドに加入・脱退をすることが\nできません。";

    static eng::Ptr<GuildHome> create();

    int guildId = 0;
    eng::Ptr<QVGuild> guild;
    int mode = kFromSearch;

    // Builds the page from the record (once).
    void setGuild();
    void checkRequest();
    void checkCancel();
    void checkLeave();
    void checkLeave2();
    void goRequest();
    void goLeave();
    // A new guild screen in place of the one shown.
    void goGuild();

    void onEnter() override;
    const char* kindName() const override { return "GuildHome"; }

  private:
    GuildHome() = default;
    bool compRequest(QVReply& reply);
    void post(QVRequest request);

    bool built_ = false;
    eng::Ptr<eng::ScrollView> scroll_;
};
