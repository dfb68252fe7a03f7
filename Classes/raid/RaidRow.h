// The row background that the raid popups' tables share, which the table shows pressed.
#pragma once
#include "eng/TableViewCell.h"

class RaidRow {
  public:
    RaidRow() = delete;
    static constexpr const char* kFrame = "shp.091.png";
    // Adds the background to `cell` at (250, 70), z `depth`, tagged ListCell::kFrameTag.
    static void addFrame(eng::TableViewCell* cell, int depth);
};
