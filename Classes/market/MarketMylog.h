// The buyers of an own listing, a pop-up: who bought how many pieces and how long ago; a row
// opens that player's profile.
#pragma once
#include <memory>
#include <vector>

#include "core/PopupView.h"
#include "eng/TableView.h"
#include "market/QVMyLog.h"

class MarketMylog : public PopupView, public eng::TableViewDataSource, public eng::TableViewDelegate {
  public:
    using Buyers = std::shared_ptr<std::vector<eng::Ptr<QVMyLog>>>;
    static constexpr const char* kMsgNone = "購入者はまだいません。";

    static eng::Ptr<MarketMylog> create(Buyers buyers);

    void goLog();
    void onClose() override;

    int numberOfCellsInTableView(eng::TableView*) override;
    eng::Size tableCellSizeForIndex(eng::TableView*, int) override { return {500, 140}; }
    eng::Ptr<eng::TableViewCell> tableCellAtIndex(eng::TableView* table, int idx) override;
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;
    void tableCellHighlight(eng::TableView* table, eng::TableViewCell* cell) override;
    void tableCellUnhighlight(eng::TableView* table, eng::TableViewCell* cell) override;

    void onEnter() override;
    const char* kindName() const override { return "MarketMylog"; }

  private:
    MarketMylog() = default;
    const QVMyLog* buyer(int idx) const;

    Buyers buyers_;
    bool built_ = false;
};
