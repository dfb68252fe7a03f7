// One place of a raid room, from one element of a reply's "act" array (filled or not). The battle
// keeps its stamina in the same record.
#pragma once
#include <string>
#include <vector>

#include "eng/Json.h"
#include "eng/Node.h"
#include "eng/Ref.h"

class QVAct : public eng::Ref {
  public:
    // A record from an object; null for a missing or non-object value.
    static eng::Ptr<QVAct> make(const eng::JsonValue& object);
    // One record per object element of an array, in order; empty for anything else.
    static std::vector<eng::Ptr<QVAct>> makeAll(const eng::JsonValue& array);

    bool isFilled() const { return x != 0; }

    unsigned x = 0;     // the participant's player id; 0: an empty place
    bool ow = false;    // one of the player's own beasts
    int mi = 0;         // beast picture id
    int mp = 0;         // the beast's slot in its owner's party
    std::string mn;     // beast name
    int ml = 0;         // beast level
    int stamina = 0;    // "ms": current
    int staminaMax = 0; // "ms": full
    // The battle playback's own state.
    bool playback = false;
    eng::WeakPtr<eng::Node> picture;
    eng::WeakPtr<eng::Node> gauge;
};
