// The flash as a beast appears on its pedestal: a copy of the beast's picture at opacity 80,
// squeezed to 0.5 x 1.1, that fades out while it flattens to 0 x 1.5 over 0.1 s.
#pragma once
#include "eng/Sprite.h"

class BeastFlash {
  public:
    struct Timing {
        float delay = 0; // seconds unseen before the flash
        float rise = 0;  // seconds to come up to opacity 80 after the delay (only with a delay)
    };

    // The flash of `beast` at `at`; null when the beast has no picture.
    static eng::Ptr<eng::Sprite> create(const eng::Sprite* beast, eng::Vec2 at, Timing timing);
    static eng::Ptr<eng::Sprite> create(const eng::Sprite* beast, eng::Vec2 at) {
        return create(beast, at, Timing{});
    }
};
