// The footprint picker of a profile: a popup listing the footprint kinds of the kinds file; a row
// leaves a footprint of that kind on the profile's player and closes the picker.
#pragma once
#include <vector>

#include "community/FootLayer.h"
#include "core/PopupView.h"
#include "eng/TableView.h"

class OtherLayer;

class FootPush : public PopupView, public eng::TableViewDataSource, public eng::TableViewDelegate {
  public:
    static constexpr int kTouchPriority = -160;

    static eng::Ptr<FootPush> create(OtherLayer* profile);

    // Loads the kinds and adds the table; run 0.2 s after entry.
    void setView();
    const std::vector<FootLayer::Kind>& kinds() const { return kinds_; }

    void onClose() override;
    void onFirstEnter() override;
    const char* kindName() const override { return "FootPush"; }

    int numberOfCellsInTableView(eng::TableView*) override { return static_cast<int>(kinds_.size()); }
    eng::Size tableCellSizeForIndex(eng::TableView*, int) override { return {500, 140}; }
    eng::Ptr<eng::TableViewCell> tableCellAtIndex(eng::TableView* table, int idx) override;
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;
    void tableCellHighlight(eng::TableView* table, eng::TableViewCell* cell) override;
    void tableCellUnhighlight(eng::TableView* table, eng::TableViewCell* cell) override;

  private:
    FootPush() = default;
    bool init() override;

    eng::WeakPtr<OtherLayer> profile_;
    std::vector<FootLayer::Kind> kinds_;
    bool chosen_ = false;
};
