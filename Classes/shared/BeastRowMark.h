// The selected-row mark of a beast row in a table (the inn's rooms, the beast picker): the row's
// frame turns warm and a white dot sits behind the beast icon. A row built for it keeps its frame
// at kFrameTag and the node holding the icon at kHolderTag, both children of the cell.
#pragma once

namespace eng {
class TableView;
class TableViewCell;
} // namespace eng

class BeastRowMark {
  public:
    static constexpr int kFrameTag = 1;  // in a cell
    static constexpr int kHolderTag = 2; // in a cell
    static constexpr int kDotTag = 3;    // in the holder

    // Shows or clears the mark on `cell`; a cell without a frame or holder is left as it is.
    static void set(eng::TableViewCell* cell, bool selected);
    // Clears the mark of row `previous` (-1: none) when its cell is on screen, then marks `cell`.
    static void move(eng::TableView* table, int previous, eng::TableViewCell* cell);

    BeastRowMark() = delete;
};
