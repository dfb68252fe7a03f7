// One guild-war base as the war screens read it from a base object: who holds it, its area,
// strength, defender and timing. Every field takes its default (0 or "") when its key is missing.
#pragma once
#include <string>

#include "eng/Json.h"
#include "eng/Ref.h"

class QVGvgData : public eng::Ref {
  public:
    static constexpr int kSteps = 4;

    // Null when the value is not an object.
    static eng::Ptr<QVGvgData> create(const eng::JsonValue& obj);

    // The strength picture's number, 1 to 4: a quarter of the full strength per step.
    static int strengthStep(int h, int hm);
    // h div (hm div 100), clamped to 0-100 so that the gauge never runs past its frame.
    static int strengthPercent(int h, int hm);
    int step() const { return strengthStep(h, hm); }
    int percent() const { return strengthPercent(h, hm); }

    std::string bx; // base id, sent back as the form field "b"
    std::string gn; // the holding guild's name
    int a = 0;      // area, 1 to 6
    int h = 0;      // strength
    int hm = 0;     // full strength
    int mi = 0;     // the current defender's picture id; 0 for none
    int dc = 0;     // alert flag
    int dp = 0;     // defence lowered by this percentage
    int st = 0;     // seconds: until the war begins while def is 0
    int def = 0;    // 0 while guards may still be placed
};
