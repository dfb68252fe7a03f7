// What the tutorial script needs of the hub beyond QVHub: the hub's own pointing hand over its
// buttons. The hub scene (a later library) implements it; the script asks for it by a cast, so a
// hub without it shows no hand.
#pragma once
#include "eng/Types.h"

class QVTutorialHost {
public:
    virtual ~QVTutorialHost() = default;
    // The tutorial hand at `point` (hub coordinates); it stays until a screen removes it.
    virtual void showTutorialIcon(eng::Vec2 point) = 0;
};
