// The row background that the raid popups' tables share ("shp.091.png"), pressed and released.
#pragma once
#include "eng/Node.h"
#include "eng/Ref.h"
#include "eng/TableViewCell.h"

class RaidRow {
  public:
    RaidRow() = delete;
    static constexpr int kFrameTag = 1;
    // Adds the background to `cell` at (250, 70), z `depth`.
    static void addFrame(eng::TableViewCell* cell, int depth);
    // Swaps the background of `cell` between its normal and pressed frames.
    static void press(eng::TableViewCell* cell, bool pressed);
};
