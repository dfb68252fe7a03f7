// The trade-shop chooser: a popup over the hub listing the cached trade shops; it tells its
// delegate which one was touched. Opened by the shop top and by a trade shop.
#pragma once
#include "core/PopupView.h"
#include "eng/TableView.h"
#include "eng/Weak.h"
#include "items/ShopListDelegate.h"

class MainScene;

class ShopList : public PopupView, public eng::TableViewDataSource, public eng::TableViewDelegate {
  public:
    static constexpr int kTableTag = 10;
    static constexpr int kTablePriority = -131;
    static eng::Ptr<ShopList> create();
    // Makes a chooser for `delegate` (the opening screen) and adds it to `hub` at the detail depth.
    static eng::Ptr<ShopList> open(MainScene* hub, ShopListDelegate* delegate);

    eng::WeakPtr<MainScene> hubScene;
    // Not owned: the opener, which closes the chooser; none once it has gone.
    eng::Weak<ShopListDelegate> listDelegate;

    void onClose() override;
    void onEnter() override;

    int numberOfCellsInTableView(eng::TableView*) override;
    eng::Size tableCellSizeForIndex(eng::TableView*, int) override { return {500, 140}; }
    eng::Ptr<eng::TableViewCell> tableCellAtIndex(eng::TableView* table, int idx) override;
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;
    void tableCellHighlight(eng::TableView*, eng::TableViewCell* cell) override;
    void tableCellUnhighlight(eng::TableView*, eng::TableViewCell* cell) override;
    void scrollViewDidScroll(eng::ScrollView*) override {}
    void scrollViewDidZoom(eng::ScrollView*) override {}
    const char* kindName() const override { return "ShopList"; }

  private:
    ShopList() = default;
};
