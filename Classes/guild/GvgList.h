// The bases of one area that the guild may attack (hub layer 80), strongest picture, holder,
// defender and marks per row; a row opens that base's detail above the list.
#pragma once
#include <string_view>
#include <vector>

#include "eng/TableView.h"
#include "guild/QVGvgData.h"
#include "hub/QVMainLayers.h"

class QVReply;

class GvgList : public QVMainLayers, public eng::TableViewDataSource, public eng::TableViewDelegate {
  public:
    static constexpr const char* kMsgNoBases = "攻撃可能な陣地がありません";
    static constexpr int kMinFontSize = 10;

    static eng::Ptr<GvgList> create();

    // The holder label's size: 32 less a third of the name's bytes, never below kMinFontSize.
    static int ownerFontSize(std::string_view guildName);

    // Area 1 to 6; set before the list enters.
    int area = 0;

    void goBack();
    void setList(QVReply& reply);
    bool compRequest(QVReply& reply);
    const std::vector<eng::Ptr<QVGvgData>>& bases() const { return bases_; }

    int numberOfCellsInTableView(eng::TableView*) override { return static_cast<int>(bases_.size()); }
    eng::Size tableCellSizeForIndex(eng::TableView*, int) override;
    eng::Ptr<eng::TableViewCell> tableCellAtIndex(eng::TableView* table, int idx) override;
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;
    void tableCellHighlight(eng::TableView* table, eng::TableViewCell* cell) override;
    void tableCellUnhighlight(eng::TableView* table, eng::TableViewCell* cell) override;

    void onEnter() override;
    void onExit() override;
    const char* kindName() const override { return "GvgList"; }

  private:
    GvgList() = default;
    bool init() override;

    std::vector<eng::Ptr<QVGvgData>> bases_;
};
