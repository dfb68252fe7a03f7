// The guild war's home while the war runs (hub layer 80): the time left in the round, the six
// areas with their marks, and the buttons to the own bases and the result. An area opens the list
// of its bases that the guild may attack.
#pragma once
#include <string>

#include "hub/QVMainLayers.h"

class QVReply;

class GvgAction : public QVMainLayers {
  public:
    static constexpr const char* kMsgRoundOver = "\nラウンドが終了しました。";
    static constexpr int kTimeTag = 11;

    static eng::Ptr<GvgAction> create();

    // The time-left text for `seconds`: hours and minutes rounded up together above 5 minutes,
    // "残り僅かです！" up to 5 minutes, "0" once over.
    static std::string timeText(int seconds);

    // An area button (tag = area - 1).
    void goList(eng::Node* button);
    void goMylist();
    void goResult();
    void setDisp(QVReply& reply);
    bool compRequest(QVReply& reply);

    void onEnter() override;
    void onExit() override;
    const char* kindName() const override { return "GvgAction"; }

  private:
    GvgAction();
};
