// One row of the arena ranking or of the player's own history (an element of "lst" or "pvp";
// missing keys give 0 or "").
#pragma once
#include <string>

#include "eng/Json.h"
#include "eng/Ref.h"

class QVRanking : public eng::Ref {
  public:
    // Null when the value is no object.
    static eng::Ptr<QVRanking> create(const eng::JsonValue& object);

    int p = 0; // arena points
    int a = 0; // win rate, tenths of a percent
    int c = 0; // ranking: the winning streak; history: the period's number
    std::string r;
    int ox = 0;     // player id
    std::string on; // name
    int mi = 0;     // beast picture id
    std::string gn;
};
