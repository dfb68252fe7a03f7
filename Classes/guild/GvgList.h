// The bases of one area that the guild may attack (hub layer 80), strongest picture, holder,
// defender and marks per row; a row opens that base's detail above the list.
#pragma once
#include <string_view>

#include "guild/GvgBaseList.h"

class QVReply;

class GvgList : public GvgBaseList {
  public:
    static constexpr const char* kMsgNoBases = "攻撃可能な陣地がありません";
    static constexpr int kMinFontSize = 10;

    static eng::Ptr<GvgList> create();

    // The holder label's size: 32 less a third of the name's bytes, never below kMinFontSize.
    static int ownerFontSize(std::string_view guildName);

    // Area 1 to 6; set before the list enters.
    int area = 0;

    void goBack() override;
    void setList(QVReply& reply);
    bool compRequest(QVReply& reply);

    void onEnter() override;
    const char* kindName() const override { return "GvgList"; }

  private:
    GvgList() = default;
    void openBase(const QVGvgData& base) override;
    const char* backgroundOf(const QVGvgData& base) const override;
    void buildRow(eng::TableViewCell* cell, const QVGvgData& base) override;
};
