/*
 * Starts a fade-in and a sideways move together on a node, either an existing one or a label made
 * here.
 */
#include "widgets/SlidingName.h"

#include "core/QV.h"
#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/IntervalActions.h"

void SlidingName::run(eng::Node* node, const Motion& motion) {
    if (!node) return;
    node->setOpacity(0);
    // The move is relative, so the node's position is where it starts and not where it rests: with
    // dx -50, a label placed at x 300 stops at 250. Running it again moves it a further 50.
    eng::Ptr<eng::ActionInterval> move = eng::MoveBy::create(motion.seconds, {motion.dx, 0});
    if (motion.eased) move = eng::EaseAction::create(eng::EaseKind::BackOut, move);
    eng::Ptr<eng::FiniteTimeAction> slide = eng::Spawn::create({move, eng::FadeIn::create(motion.seconds)});
    // No delay step when there is no delay: the slide starts on the node's next action step.
    if (motion.delay > 0) slide = eng::Sequence::create({eng::DelayTime::create(motion.delay), slide});
    node->runAction(slide);
}

eng::Ptr<eng::LabelTTF> SlidingName::create(std::string_view text, float size, eng::Vec2 at,
                                            eng::Color3B colour, const Motion& motion) {
    eng::Ptr<eng::LabelTTF> label = QV::MakeLabel(text, size, at, colour, 2);
    run(label.get(), motion);
    return label;
}
