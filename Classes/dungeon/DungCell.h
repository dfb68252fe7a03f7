// One row of the dungeon list: background, icon, name and, by the record's state, the minutes,
// the time to open, the lock and event badges, the shine and the progress ring and bar.
#pragma once
#include "dungeon/QVDung.h"
#include "eng/Sprite.h"
#include "eng/TableViewCell.h"

class DungCell : public eng::TableViewCell {
  public:
    static constexpr float kWidth = 640;
    static constexpr float kHeight = 140;
    static constexpr int kBackgroundTag = 1;
    static constexpr int kBarTag = 20;

    static eng::Ptr<DungCell> create(const QVDung& dung);

    // The pressed or the normal background.
    void setPressed(bool pressed);
    // The progress bar's horizontal scale: c / g, 0 to 1; 0 when the goal is not above 0.
    static float barScale(int count, int goal);

    const char* kindName() const override { return "DungCell"; }

  private:
    DungCell() = default;
    void build(const QVDung& d);

    eng::Ptr<eng::Sprite> background_;
    const char* normal_ = "";
    const char* pressed_ = "";
    bool isFrame_ = false;
};
