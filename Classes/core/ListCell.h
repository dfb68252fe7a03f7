// The rows of the game's tables: a parked cell is reused with its old content cleared, and a row
// frame shows its pressed picture ("x.png" -> "x_o.png", a sheet frame or a file) while the row is held.
#pragma once
#include <string_view>

#include "eng/Sprite.h"
#include "eng/TableView.h"

class ListCell {
  public:
    static constexpr int kFrameTag = 1;

    ListCell() = delete;

    // A parked cell of `identifier` (any parked cell when empty) or a new one named so, emptied.
    // A new cell also when `table` is null.
    static eng::Ptr<eng::TableViewCell> take(eng::TableView* table, std::string_view identifier = {});
    // The sheet picture `frame` at `at` on `cell`, tagged kFrameTag; null when it is missing.
    static eng::Ptr<eng::Sprite> addFrame(eng::Node* cell, std::string_view frame, eng::Vec2 at,
                                          int depth = 0);
    // The cell's frame shows `picture`: a sheet frame, or a picture file when the name holds a '/'.
    static void showFrame(eng::Node* cell, std::string_view picture);
    // Shows `frame` on the cell's frame, or its pressed picture while `pressed`.
    static void highlight(eng::Node* cell, std::string_view frame, bool pressed);
};
