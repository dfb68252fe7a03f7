// The guild war's pre-entry, inside the guild screen: the master or an admin picks the area of the
// guild's first base from six buttons that show how full each area is.
#pragma once
#include "guild/QVGuildLayers.h"

class GvgEntry : public QVGuildLayers {
  public:
    static constexpr const char* kMsgAsk = "「%"
                                           "s」エリアで\nエントリーしますか？\n\n※一度エントリーすると\n変更"
                                           "・キャンセルを\n行うことができません。";
    static constexpr const char* kMsgDone =
        "\nエントリーが完了しました！\n\n開催まで\n今しばらくお待ちください！";
    static constexpr const char* kMsgAreaFull =
        "\nこのエリアのエントリー数が\n上限に達しました。\n\n他のエリアでエントリーを\n行ってください。";
    static constexpr int kPreEntry = 2;
    static constexpr int kFullAbove = 99; // an area filled beyond this takes no entry
    static constexpr int kDeadlineTag = 10;

    static eng::Ptr<GvgEntry> create();

    // An area button (tag = area - 1).
    void checkEntry(eng::Node* button);
    void goEntry();
    void setDisp(QVReply& reply);
    void changeLayer(const eng::Ptr<QVGuildLayers>& sub);
    void setWaitFalse() { wait_ = false; }
    bool compRequest(QVReply& reply);

    int chosenArea() const { return area_; }

    void onFirstEnter() override;
    const char* kindName() const override { return "GvgEntry"; }

  private:
    GvgEntry() = default;
    // A message, then a fresh war top in place of the pre-entry.
    void backToTop(const char* message);

    int area_ = 0;
    bool wait_ = false;
};
