// The table of one kind's lots on the auction top: item, name, current price and time left.
#pragma once
#include "eng/Scene.h"
#include "eng/TableView.h"
#include "market/AuctionLayer.h"

class MainScene;

class AuctionItem : public eng::Layer, public eng::TableViewDataSource, public eng::TableViewDelegate {
  public:
    static constexpr const char* kMsgEmpty = "現在、出品されているアイテムは\nありません。";

    static eng::Ptr<AuctionItem> create(int kind, AuctionLayer::Lots lots);
    void setHub(MainScene* hub);

    int numberOfCellsInTableView(eng::TableView*) override;
    eng::Size tableCellSizeForIndex(eng::TableView*, int) override { return {640, 150}; }
    eng::Ptr<eng::TableViewCell> tableCellAtIndex(eng::TableView* table, int idx) override;
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;
    void tableCellHighlight(eng::TableView* table, eng::TableViewCell* cell) override;
    void tableCellUnhighlight(eng::TableView* table, eng::TableViewCell* cell) override;

    void onEnter() override;
    const char* kindName() const override { return "AuctionItem"; }

  private:
    AuctionItem() = default;
    const QVAuctItem* lot(int idx) const;

    int kind_ = 0;
    AuctionLayer::Lots lots_;
    eng::WeakPtr<MainScene> hub_;
    bool built_ = false;
};
