// The player's arena standing, read from a my-page reply's "pvp" (missing keys give 0 or "").
// The rank names, their pictures and point bounds are the server's; the client holds no table.
#pragma once
#include <string>

#include "eng/Json.h"
#include "eng/Ref.h"

class QVPvp : public eng::Ref {
  public:
    // Ranks from this index on have no next rank: no progress text or bar.
    static constexpr int kTopRankIndex = 8;

    // Null when the value is no object.
    static eng::Ptr<QVPvp> create(const eng::JsonValue& object);

    int p = 0; // arena points
    int w = 0; // wins
    int l = 0; // losses
    int a = 0;
    int c = 0;
    int pn = 0;    // points where the current rank begins
    int px = 0;    // points where the next rank begins
    std::string r; // rank name
    int pi = 0;    // rank index
    int t = 0;     // seconds left in the period

    bool hasNextRank() const { return pi < kTopRankIndex; }
    // How far the points have come from this rank's start to the next, 0 to 100. A rank whose
    // bounds meet or cross counts as full rather than dividing by nothing.
    float progressPercent() const;
    // Points still missing to the next rank, never below 0.
    int pointsToNext() const { return px > p ? px - p : 0; }
};
