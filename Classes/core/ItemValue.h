// The value a piece of equipment shows (attack or defence) at its enhancement level, as the item
// detail, the enhancement screen, the market, the auction and the guild armoury show it.
#pragma once

class ItemValue {
  public:
    ItemValue() = delete;

    // Base value `v`, growth `g` in percent per level and level `l`, in single precision:
    // t = g / 100 + 0.2 (+ 0.1 above level 10), u = l * t + 1 and w = v * u - 0.09, both fused;
    // the smallest whole number not below w.
    static int value(int v, int g, int l);
};
