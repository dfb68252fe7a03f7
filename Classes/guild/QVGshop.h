// One upgrade of the guild master shop; every field 0 when its key is missing.
#pragma once
#include <cstdint>

#include "eng/Json.h"
#include "eng/Ref.h"

class QVGshop : public eng::Ref {
  public:
    static constexpr int kTradeUnlock = 2;
    static constexpr int kArmouryCapacity = 3;

    // Null when the value is not an object.
    static eng::Ptr<QVGshop> create(const eng::JsonValue& obj);

    int x = 0;     // upgrade id, sent with the purchase
    int t = 0;     // kind
    int v = 0;     // value, on the badge of a capacity row
    int64_t m = 0; // price in guild funds, 64-bit like the funds
    int gt = 0;    // kind of the item a trade unlock frees
    int gi = 0;    // id of that item
};
