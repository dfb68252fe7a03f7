// The guild's own bases in the war (hub layer 80): per row the area, the strength and the time
// until the war begins there (or the time shown once it has); a row opens the base's defence.
#pragma once
#include "guild/GvgBaseList.h"

class QVReply;

class GvgMylist : public GvgBaseList {
  public:
    static constexpr const char* kMsgNoBases = "所持している陣地がありません";
    static constexpr const char* kMsgRoundOver = "\nラウンドが終了しました。";
    static constexpr int kWar = 4;

    static eng::Ptr<GvgMylist> create();

    void goBack() override;
    void setMylist(QVReply& reply);
    bool compRequest(QVReply& reply);
    int warState() const { return warState_; }

    void onEnter() override;
    const char* kindName() const override { return "GvgMylist"; }

  private:
    GvgMylist() = default;
    void openBase(const QVGvgData& base) override;
    const char* backgroundOf(const QVGvgData& base) const override;
    void buildRow(eng::TableViewCell* cell, const QVGvgData& base) override;

    int warState_ = 0;
};
