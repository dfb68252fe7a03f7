// A finger on the screen, in design points with the origin at the bottom left.
#pragma once
#include "eng/Types.h"

namespace eng {

struct Touch {
    int id = 0; // the first finger down is 0; a new finger takes the lowest free id
    Vec2 location, previous, start;
    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previous; }
    Vec2 getStartLocation() const { return start; }
    Vec2 getDelta() const { return location - previous; }
    int getID() const { return id; }
};

} // namespace eng
