// The full-screen close-ups before a special skill: one beast or enemy, or up to four members at
// once. Each removes itself when it has played; the battle adds it at depth 160, tag 160.
#pragma once
#include <vector>

#include "eng/LayerColor.h"

class EnemyBCutin {
  public:
    static constexpr size_t kSlots = 4; // members past the fourth have no slot and are not shown
    static constexpr float kSingleSeconds = 1.35f;

    static eng::Ptr<eng::LayerColor> create(int id, bool isEnemy);
    static eng::Ptr<eng::LayerColor> createAll(const std::vector<int>& ids);
    static eng::Ptr<eng::LayerColor> createAll2(const std::vector<int>& ids);
    // How long the all-member cut-in of n members stays.
    static float allSeconds(size_t n) { return 0.15f + 0.6f + 0.4f * static_cast<float>(n) + 0.2f; }
};
