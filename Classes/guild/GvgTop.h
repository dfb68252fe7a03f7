// The guild war's top screen, shown first by a guild screen started in war mode. It asks the war's
// state and leads from its one main button, by state, to the pre-entry, an entry while the war
// runs, the own bases or the result; a guild already in the war goes on to the action screen (or
// the battle room, for a beast in one).
#pragma once
#include "guild/QVGuildLayers.h"

class GvgTop : public QVGuildLayers {
  public:
    static constexpr const char* kMsgEntryFailed = "\nエントリーに失敗しました。\n\n再度お試しください。";
    static constexpr const char* kMsgEntryClosed = "\n\n\nエントリー期間が終了しました。";
    static constexpr const char* kMsgAlreadyEntered = "\n\n\n既にエントリーされています。";
    static constexpr const char* kMsgNotEntered =
        "\nギルド対抗戦に\nエントリーしていません。\n\n途中エントリーは\n本戦開催時に受け付けています。";
    static constexpr const char* kMsgNotMaster =
        "\n\nエントリーはギルドマスターか\n管理者のみ行うことができます。";
    static constexpr const char* kMsgTooSmall =
        "\n\nギルドレベルが満たないか\nギルドの所属人数が\n不足しています。";
    static constexpr const char* kHelpPage = "/blog-entry-526.html";
    static constexpr int kMainButtonTag = 10;

    static eng::Ptr<GvgTop> create();

    // The message that refuses an entry by this guild record's level, members and power; null
    // when all three are met (level above 9, members above 4, power above 7).
    static const char* refusal(int level, int members, int power);

    void checkStat();
    void checkEntry();
    void goHelp();
    void goResult();
    void setDisp();
    void changeLayer(const eng::Ptr<QVGuildLayers>& sub);
    void setWaitFalse() { wait_ = false; }
    bool compRequest(QVReply& reply);

    int warState() const { return warState_; }
    int entered() const { return entered_; }
    bool isWaiting() const { return wait_; }

    void onFirstEnter() override;
    const char* kindName() const override { return "GvgTop"; }

  private:
    GvgTop() = default;
    void takeGuild(QVReply& reply);
    // A dialog on the hub after which the main button works again 0.2 s later.
    void tell(const char* message);

    int warState_ = 0;
    int entered_ = 0;
    bool wait_ = false;
};
