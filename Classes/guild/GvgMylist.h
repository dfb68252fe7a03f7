// The guild's own bases in the war (hub layer 80): per row the area, the strength and the time
// until the war begins there (or the time shown once it has); a row opens the base's defence.
#pragma once
#include <vector>

#include "eng/TableView.h"
#include "guild/QVGvgData.h"
#include "hub/QVMainLayers.h"

class QVReply;

class GvgMylist : public QVMainLayers, public eng::TableViewDataSource, public eng::TableViewDelegate {
  public:
    static constexpr const char* kMsgNoBases = "所持している陣地がありません";
    static constexpr const char* kMsgRoundOver = "\nラウンドが終了しました。";
    static constexpr int kWar = 4;

    static eng::Ptr<GvgMylist> create();

    void goBack();
    void setMylist(QVReply& reply);
    bool compRequest(QVReply& reply);
    int warState() const { return warState_; }
    const std::vector<eng::Ptr<QVGvgData>>& bases() const { return bases_; }

    int numberOfCellsInTableView(eng::TableView*) override { return static_cast<int>(bases_.size()); }
    eng::Size tableCellSizeForIndex(eng::TableView*, int) override;
    eng::Ptr<eng::TableViewCell> tableCellAtIndex(eng::TableView* table, int idx) override;
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;
    void tableCellHighlight(eng::TableView* table, eng::TableViewCell* cell) override;
    void tableCellUnhighlight(eng::TableView* table, eng::TableViewCell* cell) override;

    void onEnter() override;
    void onExit() override;
    const char* kindName() const override { return "GvgMylist"; }

  private:
    GvgMylist() = default;
    bool init() override;

    int warState_ = 0;
    std::vector<eng::Ptr<QVGvgData>> bases_;
};
