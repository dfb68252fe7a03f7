// What every panel builder and cut-in uses: the hit mark with its number, a picture that slides in,
// and pictures that stand in empty when their file is missing, so that layouts and times stay.
#pragma once
#include <string_view>

#include "eng/Sprite.h"

// The hit mark "bat/015.png" at `position`, appearing at `delay` with the number turning in it.
eng::Ptr<eng::Sprite> createDamage(int damage, eng::Vec2 position, float delay);
// The picture (an empty sprite when missing, so layouts stay) fading in and moving by `offset`.
eng::Ptr<eng::Sprite> createBounceIn(std::string_view file, eng::Vec2 position, eng::Vec2 offset,
                                     float delay);
// The picture, or an empty sprite when it cannot be loaded.
eng::Ptr<eng::Sprite> pictureOrEmpty(std::string_view file);
