// A raid template as the server offers it (an element of the raid hub's "lst" or the lobby's
// "emy"): the enemy a new raid is created against, with its level and rewards.
#pragma once
#include <string>

#include "eng/Json.h"
#include "eng/Ref.h"

class QVEMake : public eng::Ref {
  public:
    // Enemy ids whose rewards the creation screen hides.
    static constexpr int kHiddenRewardIds[] = {900, 901};

    // A new record; a value that is no object reads every key as missing.
    static eng::Ptr<QVEMake> create(const eng::JsonValue& object);
    bool hidesRewards() const { return x == kHiddenRewardIds[0] || x == kHiddenRewardIds[1]; }

    int x = 0;     // enemy id: its pictures, and the template sent with the creation
    std::string n; // enemy name
    int t = 0;     // enemy's beast type (aura colour)
    int l = 0;     // level
    int r = 0;     // money reward
    int ep = 0;    // experience reward
    int ev = 0;    // 1: an event raid
};
