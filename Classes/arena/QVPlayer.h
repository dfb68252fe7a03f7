// One participant of an arena match ("p1" or "p2" of the match room). The playback keeps the
// hit points here, in tenths of a percent, and the label that shows them.
#pragma once
#include <string>

#include "eng/Json.h"
#include "eng/LabelTTF.h"
#include "eng/Ref.h"

class QVPlayer : public eng::Ref {
  public:
    static constexpr int kFullHitPoints = 1000; // 100.0%

    // Null when the value is no object.
    static eng::Ptr<QVPlayer> create(const eng::JsonValue& object);

    int ox = 0; // player id: the profile opens with it
    std::string on;
    std::string pr; // arena rank name
    int i = 0;      // beast picture id
    std::string n;  // name shown
    int l = 0;
    int x = 0;
    bool me = false; // the player's own side

    int hitPoints = kFullHitPoints;
    eng::WeakPtr<eng::LabelTTF> hitPointsLabel; // the playback's; none until it draws it
};
