// Action sequences the raid screens share.
#pragma once
#include "eng/Action.h"
#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/Node.h"

class RaidActions {
  public:
    RaidActions() = delete;
    // Runs `first` on `node`, then `forever` repeated without end.
    // `inner` with the easing `kind`.
    static eng::Ptr<eng::FiniteTimeAction> eased(eng::EaseKind kind, eng::Ptr<eng::ActionInterval> inner) {
        return eng::EaseAction::create(kind, std::move(inner));
    }
    static void thenForever(eng::Node* node, eng::Ptr<eng::FiniteTimeAction> first,
                            eng::Ptr<eng::ActionInterval> forever);
};
