// One participant's action in one turn of an arena match. A turn is an ordered pair, p1's
// action then p2's; the turn list is the match in order.
#pragma once
#include <string>
#include <vector>

#include "eng/Json.h"
#include "eng/Ref.h"

class QVAction : public eng::Ref {
  public:
    // Null when the value is no object.
    static eng::Ptr<QVAction> create(const eng::JsonValue& object);

    int s = 0;     // effect picture kind; 0 or less: none
    int v = 0;     // the other participant's hit points after the turn, tenths of a percent
    int t = 0;     // 1 or more: the double flash
    std::string f; // caption after the panel; empty: none
    int d = 0;     // on a turn's first action: the turn index that opens with the environment caption
};

using QVTurn = std::vector<eng::Ptr<QVAction>>;
using QVTurnList = std::vector<QVTurn>;

// The turns of an "act" array, each holding its elements in order; an element that is no object
// is left as null, so that a malformed turn stays visible to the match check.
QVTurnList makeTurnList(const eng::JsonValue& act);
