// One action of a decided raid battle, from an element of the start reply's "bact".
#pragma once
#include <vector>

#include "eng/Json.h"
#include "eng/Ref.h"

class QVBact : public eng::Ref {
  public:
    static constexpr int kHeal = 1;       // heals the standing participants by v percent
    static constexpr int kHealRevive = 2; // and brings the knocked-out back at stamina 1

    // Null for a missing or non-object value.
    static eng::Ptr<QVBact> make(const eng::JsonValue& object);
    static std::vector<eng::Ptr<QVBact>> makeAll(const eng::JsonValue& array);

    bool heals() const { return k == kHeal || k == kHealRevive; }

    int p = 0;  // 1-based position of the acting participant in "act"
    int s = 0;  // the participant's skill kind
    int es = 0; // the enemy's counterattack kind
    int k = 0;  // effect kind
    int v = 0;  // damage to the enemy, or the heal percentage
    int d = 0;  // stamina the participant loses
};
