// A row of the guild-war base lists (the area's bases and the own bases): 640 x 140, its
// background (tag 1) swapped for the pressed picture while pressed, and the base's strength
// picture hopping in. Each list adds its own texts and marks.
#pragma once
#include <string>

#include "eng/Sprite.h"
#include "eng/TableViewCell.h"

class GvgBaseCell : public eng::TableViewCell {
  public:
    static constexpr float kWidth = 640, kHeight = 140;
    static constexpr int kBackgroundTag = 1;

    // `background` is the picture's name without ".png"; its pressed form adds "_o".
    static eng::Ptr<GvgBaseCell> create(std::string background, int step);
    void setPressed(bool pressed);
    // Fades `node` in over 0.1 s after 0.05 s, as every text of a row enters.
    static void fadeIn(eng::Node* node);
    // Fades `node` in while it moves 50 points down, then one hop (the base and defender pictures).
    static void dropIn(eng::Node* node);
    const char* kindName() const override { return "GvgBaseCell"; }

  private:
    GvgBaseCell() = default;
    std::string background_;
    eng::Ptr<eng::Sprite> back_;
};
