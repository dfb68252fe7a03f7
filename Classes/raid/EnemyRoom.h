// One room list of the raid lobby: a table of raid rooms (640 x 140 rows), or a label when the
// list is empty. A tap on a row opens that raid room.
#pragma once
#include <vector>

#include "eng/Scene.h"
#include "eng/TableViewCell.h"
#include "raid/QVRoom.h"

class EnemyLayer;

class EnemyRoom : public eng::Layer {
  public:
    static constexpr int kTableTag = 1;
    static constexpr int kFrameTag = 1; // a row's background
    static constexpr float kMarkX = 496, kMarkStep = 35, kMarkEvenY = 109, kMarkOddY = 62;
    static constexpr const char* kMsgEmpty = "現在、公開されている討伐は\nありません。";

    static eng::Ptr<EnemyRoom> create(EnemyLayer* owner, const std::vector<eng::Ptr<QVRoom>>& rooms);

    const std::vector<eng::Ptr<QVRoom>>& rooms() const { return rooms_; }

    void onFirstEnter() override;
    const char* kindName() const override { return "EnemyRoom"; }

  private:
    EnemyRoom() = default;
    void build();
    // The row background's look: pressed, or normal with a locked room's tint.
    static void showFrame(eng::TableViewCell* cell, const QVRoom& room, bool pressed);
    const QVRoom* roomAt(int idx) const;
    static void drawRow(eng::TableViewCell* cell, const QVRoom& room);
    void openRoom(const QVRoom& room);

    eng::WeakPtr<EnemyLayer> owner_;
    std::vector<eng::Ptr<QVRoom>> rooms_; // shared with the lobby: a swap may release its list
};
