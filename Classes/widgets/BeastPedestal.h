// The floor a beast stands on: two rings that grow in and then turn for ever, the back one
// ("sys/020.png", a little up) in the beast's type colour turning left, the front one
// ("sys/021.png") turning right. One node holds both; the screen places it under the beast.
#pragma once
#include "eng/Node.h"

class BeastPedestal {
  public:
    struct Look {
        eng::Color3B back{}; // the type colour
        float backY = 20;    // points above the holder
        uint8_t backOpacity = 230;
        eng::Color3B front{140, 140, 140};
        uint8_t frontOpacity = 255;
        bool additive = false; // both rings lighten what is under them
        float tilt = 0;        // camera centre Y of the holder; 0: none
        // Depths and tags in the holder: by default the back ring over the front one.
        int backDepth = 10, backTag = 10;
        int frontDepth = 5, frontTag = 11;
    };

    // The holder with its rings (a ring whose picture is missing is left out).
    static eng::Ptr<eng::Node> create(const Look& look);
};
