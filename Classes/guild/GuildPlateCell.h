// A table row on a plate that shows its pressed picture while touched: the rows of the armoury,
// the master shop, the trade shop and the guild dungeons. The row's own parts go on top.
#pragma once
#include <string>

#include "eng/Sprite.h"
#include "eng/TableView.h"
#include "eng/TableViewCell.h"

class GuildPlateCell : public eng::TableViewCell {
  public:
    static constexpr int kPlateTag = 1;

    // `plate` is a sheet frame ("itm.050.png"); its pressed frame has "_o" before ".png".
    static eng::Ptr<GuildPlateCell> create(std::string_view plate, eng::Vec2 at);
    void setPressed(bool pressed);
    // For a table delegate's highlight and unhighlight.
    static void press(eng::TableViewCell* cell, bool pressed);

    const char* kindName() const override { return "GuildPlateCell"; }

  private:
    GuildPlateCell() = default;
    std::string normal_, pressed_;
    eng::Ptr<eng::Sprite> plate_;
};
