// The experience part of a beast's panel on a result screen: the gained experience counting up
// above the panel, the level label stepped by the bar at each level-up, the bar's ground and the
// experience bar filling from the beast's old experience. Shared by the dungeon and raid results.
#pragma once
#include "core/CountUpLabelTTF.h"
#include "core/ExpBar.h"
#include "eng/Node.h"

class BeastExpPanel {
  public:
    BeastExpPanel() = delete;

    struct Gain {
        int level = 1;     // the beast's level before the gain
        int rebirth = 0;   // its rebirth count
        int xp = 0;        // its experience within that level
        int fromLevel = 1; // what the level label starts from
        int toLevel = 1;   // what the level label counts to
        int gained = 0;    // experience gained
        float gainFontSize = 26;
        float delay = 0; // seconds: the gain shows at delay + 0.75, the bar fills from delay + 1.5
    };
    struct Parts {
        eng::Ptr<CountUpLabelTTF> gain;
        eng::Ptr<CountUpLabelTTF> level;
        eng::Ptr<ExpBar> bar;
    };

    // The bar's first fill in percent, 0-100.
    static float startPercent(int level, int rebirth, int xp);
    // Adds the parts to `panel`, centred on x = the panel's width / 2 - 1.
    static Parts fill(eng::Node* panel, const Gain& gain);
};
