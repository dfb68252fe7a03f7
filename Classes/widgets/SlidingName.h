// A name that comes into place: it fades in while it moves 50 points to the left, as the name
// plates of the beast, item and shop screens show their names.
#pragma once
#include <string_view>

#include "eng/LabelTTF.h"

class SlidingName {
  public:
    struct Motion {
        float seconds = 0.3f; // the fade and the move
        float dx = -50;       // points
        bool eased = false;   // the move eases back-out; the fade keeps an even pace
        float delay = 0;      // seconds before both start
    };

    // Starts the motion on `node` from opacity 0 (also a label already shown: it comes in again).
    static void run(eng::Node* node, const Motion& motion);
    static void run(eng::Node* node) { run(node, Motion{}); }
    // The right-aligned label `text` at `at`, on its way in; null when no label can be made.
    static eng::Ptr<eng::LabelTTF> create(std::string_view text, float size, eng::Vec2 at,
                                          eng::Color3B colour, const Motion& motion);
    static eng::Ptr<eng::LabelTTF> create(std::string_view text, float size, eng::Vec2 at,
                                          eng::Color3B colour) {
        return create(text, size, at, colour, Motion{});
    }
};
