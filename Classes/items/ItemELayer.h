// The equipment tab of the item box: the held pieces as the data manager keeps them, one row each
// with its wearer, level, name, abilities and favourite mark. A touched row opens its detail.
#pragma once
#include "eng/TableView.h"
#include "items/ItemChild.h"

class QVItemEArray;

class ItemELayer : public ItemChild, public eng::TableViewDataSource, public eng::TableViewDelegate {
  public:
    static constexpr float kRowWidth = 640;
    static constexpr float kRowHeight = 150;

    static eng::Ptr<ItemELayer> create();

    void setRefresh() override;

    int numberOfCellsInTableView(eng::TableView*) override;
    eng::Size tableCellSizeForIndex(eng::TableView*, int) override { return {kRowWidth, kRowHeight}; }
    eng::Ptr<eng::TableViewCell> tableCellAtIndex(eng::TableView* table, int idx) override;
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;
    void tableCellHighlight(eng::TableView* table, eng::TableViewCell* cell) override;
    void tableCellUnhighlight(eng::TableView* table, eng::TableViewCell* cell) override;

    void onFirstEnter() override;
    const char* kindName() const override { return "ItemELayer"; }

  private:
    ItemELayer() = default;
    void show();

    eng::Ptr<QVItemEArray> list_; // the data manager's, read again at every refresh
};
