// The rows of the community lists (footprints, friends, the friend picker, footprint kinds): a
// frame that shows its pressed picture while the row is highlighted, an icon and labels.
#pragma once
#include <string_view>

#include "core/ListCell.h"
#include "eng/Sprite.h"
#include "eng/TableView.h"

class PlayerRow {
  public:
    static constexpr int kFrameTag = ListCell::kFrameTag;

    PlayerRow() = delete;

    // A cell from the table's free list, or a new one, emptied.
    static eng::Ptr<eng::TableViewCell> cell(eng::TableView* table);
    // The sheet frame `frame` at `at` (tagged kFrameTag) and `icon` (may be null) at `iconAt`.
    static void addFrameAndIcon(eng::Node* cell, std::string_view frame, eng::Vec2 at, eng::Ptr<eng::Sprite> icon,
                                eng::Vec2 iconAt);
    // Shows `frame`, or its pressed picture ("x.png" -> "x_o.png") while `pressed`.
    static void highlight(eng::TableViewCell* cell, std::string_view frame, bool pressed);
};
