// A row of the guild-war base lists (the area's bases and the own bases): 640 x 140, its
// background the row's frame (its "_o" picture while pressed), and the base's strength picture
// hopping in. Each list adds its own texts and marks.
#pragma once
#include <string_view>

#include "eng/Sprite.h"

class GvgBaseCell {
  public:
    static constexpr float kWidth = 640, kHeight = 140;

    GvgBaseCell() = delete;
    // The background picture file `background` and the strength picture of `step` on `cell`.
    static void build(eng::Node* cell, std::string_view background, int step);
    // Fades `node` in over 0.1 s after 0.05 s, as every text of a row enters.
    static void fadeIn(eng::Node* node);
    // Fades `node` in while it moves 50 points down, then one hop (the base and defender pictures).
    static void dropIn(eng::Node* node);
};
