// Action sequences the raid screens share.
#pragma once
#include "eng/Action.h"
#include "eng/CompositeActions.h"
#include "eng/Node.h"

class RaidActions {
  public:
    RaidActions() = delete;
    // Runs `first` on `node`, then `forever` repeated without end.
    static void thenForever(eng::Node* node, eng::Ptr<eng::FiniteTimeAction> first, eng::Ptr<eng::ActionInterval> forever);
};
