// The rows of the community lists (footprints, friends, the friend picker, footprint kinds): a
// frame, which the table shows pressed while the row is held, an icon and labels.
#pragma once
#include <string_view>

#include "eng/Sprite.h"

class PlayerRow {
  public:
    PlayerRow() = delete;

    // The sheet frame `frame` at `at` (tagged ListCell::kFrameTag) and `icon` (may be null) at `iconAt`.
    static void addFrameAndIcon(eng::Node* cell, std::string_view frame, eng::Vec2 at,
                                eng::Ptr<eng::Sprite> icon, eng::Vec2 iconAt);
};
