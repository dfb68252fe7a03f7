// The dungeon list: a hub screen (id 20) that asks the server for the dungeons each time it is
// shown and lists them, guild dungeons included; a tap on a row opens its detail, from which the
// current beast departs.
#pragma once
#include <vector>

#include "dungeon/QVDung.h"
#include "eng/Json.h"
#include "eng/TableView.h"
#include "hub/QVMainLayers.h"

class QVReply;

class DungLayer : public QVMainLayers, public eng::TableViewDataSource, public eng::TableViewDelegate {
  public:
    static constexpr int kTableTag = 3;
    static constexpr int kTutorialTag = 295;

    static eng::Ptr<DungLayer> create();

    // Fills the list and the table from a "dun" array; a missing or empty array shows nothing.
    void setDung(const eng::JsonValue& dun);
    const std::vector<eng::Ptr<QVDung>>& dungs() const { return dungs_; }

    int numberOfCellsInTableView(eng::TableView*) override { return static_cast<int>(dungs_.size()); }
    eng::Size tableCellSizeForIndex(eng::TableView*, int) override;
    eng::Ptr<eng::TableViewCell> tableCellAtIndex(eng::TableView* table, int idx) override;
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;
    void tableCellHighlight(eng::TableView* table, eng::TableViewCell* cell) override;
    void tableCellUnhighlight(eng::TableView* table, eng::TableViewCell* cell) override;

    void onEnter() override;
    void onExit() override;
    const char* kindName() const override { return "DungLayer"; }

  private:

    bool init() override;
    // The list request; false, and nothing sent, while the hub is busy.
    bool goList();
    bool compRequest(QVReply& reply);

    std::vector<eng::Ptr<QVDung>> dungs_;
};
