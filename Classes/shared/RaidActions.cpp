/*
 * Chains an endless action behind a finite one: a callback starts the repeat on the same node once
 * the first has ended.
 */
#include "shared/RaidActions.h"

#include "eng/InstantActions.h"

void RaidActions::thenForever(eng::Node* node, eng::Ptr<eng::FiniteTimeAction> first,
                              eng::Ptr<eng::ActionInterval> forever) {
    if (!node) return;
    node->runAction(eng::Sequence::create({
        std::move(first),
        eng::CallFuncN::create(
            [forever](eng::Node* n) { n->runAction(eng::RepeatForever::create(forever)); }),
    }));
}
