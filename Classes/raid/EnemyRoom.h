// One room list of the raid lobby: a table of raid rooms (640 x 140 rows), or a label when the
// list is empty. A tap on a row opens that raid room.
#pragma once
#include <vector>

#include "eng/Scene.h"
#include "eng/TableView.h"
#include "raid/QVRoom.h"

class EnemyLayer;

class EnemyRoom : public eng::Layer, public eng::TableViewDataSource, public eng::TableViewDelegate {
  public:
    static constexpr int kTableTag = 1;
    static constexpr int kFrameTag = 1; // a row's background
    static constexpr float kMarkX = 496, kMarkStep = 35, kMarkEvenY = 109, kMarkOddY = 62;
    static constexpr const char* kMsgEmpty = "現在、公開されている討伐は\nありません。";

    static eng::Ptr<EnemyRoom> create(EnemyLayer* owner, const std::vector<eng::Ptr<QVRoom>>& rooms);

    const std::vector<eng::Ptr<QVRoom>>& rooms() const { return rooms_; }

    int numberOfCellsInTableView(eng::TableView*) override { return static_cast<int>(rooms_.size()); }
    eng::Size tableCellSizeForIndex(eng::TableView*, int) override { return {640, 140}; }
    eng::Ptr<eng::TableViewCell> tableCellAtIndex(eng::TableView* table, int idx) override;
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;
    void tableCellHighlight(eng::TableView* table, eng::TableViewCell* cell) override;
    void tableCellUnhighlight(eng::TableView* table, eng::TableViewCell* cell) override;

    void onFirstEnter() override;
    const char* kindName() const override { return "EnemyRoom"; }

  private:
    EnemyRoom() = default;
    void build();
    // The row background's look: pressed, or normal with a locked room's tint.
    static void showFrame(eng::TableViewCell* cell, const QVRoom& room, bool pressed);
    const QVRoom* roomAt(const eng::TableViewCell* cell) const;

    eng::WeakPtr<EnemyLayer> owner_;
    std::vector<eng::Ptr<QVRoom>> rooms_; // shared with the lobby: a swap may release its list
};
