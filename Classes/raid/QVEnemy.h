// The raid enemy of a playback: who it is and the hit points it has left, with the last
// hit-point step at which a caption showed.
#pragma once
#include <string>

#include "eng/Ref.h"

class QVRoom;

class QVEnemy : public eng::Ref {
  public:
    static eng::Ptr<QVEnemy> make(const QVRoom& room);

    // Hit points left in percent, truncated; 0 when the enemy had none to start with.
    int percent() const;

    int id = 0;
    std::string name;
    int level = 0;
    int hp = 0;
    int hpMax = 0;
    int captionStep = 100;
};
