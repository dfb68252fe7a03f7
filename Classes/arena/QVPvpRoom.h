// An arena match as the server decided it ("rom"): its two participants and, in the result, the
// outcome, the player's point change and the experience gained.
#pragma once
#include "arena/QVPlayer.h"
#include "eng/Json.h"
#include "eng/Ref.h"

class QVPvpRoom : public eng::Ref {
  public:
    static constexpr int kP1Won = 2;
    static constexpr int kP2Won = 3;
    static constexpr int kDraw = 4;

    // Null when the value is no object; a participant that is missing or no object is null.
    static eng::Ptr<QVPvpRoom> create(const eng::JsonValue& object);

    int s = 0; // outcome
    eng::Ptr<QVPlayer> p1, p2;
    int w = 0;
    int p = 0; // the player's point change, signed
    int e = 0; // experience gained

    // The side facing the player: p2 when p1 is the player's own, else p1 when p2 is, else p2.
    QVPlayer* opponent() const;
    // The player's own side, p1 tested first; null when neither is marked.
    QVPlayer* own() const;
    // Whether the player won: p1 own and "s" 2, or p2 own and "s" 3.
    bool playerWon() const;
};
