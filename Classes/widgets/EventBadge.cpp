/*
 * Gives a node an endless beat, with or without a fade-in before it, and makes badge sprites that
 * already have both.
 */
#include "widgets/EventBadge.h"

#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/IntervalActions.h"

void EventBadge::beat(eng::Node* node) {
    if (!node) return;
    // One round takes 0.4 + 0.3 + 1 = 1.7 s. The scales are absolute, so a node shown at another
    // size is drawn to 1 all the same.
    node->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::EaseAction::create(eng::EaseKind::BackOut, eng::ScaleTo::create(0.4f, 1.2f)),
         eng::EaseAction::create(eng::EaseKind::BounceOut, eng::ScaleTo::create(0.3f, 1)),
         eng::DelayTime::create(1)})));
}

void EventBadge::pulse(eng::Node* node, float fadeSeconds) {
    if (!node) return;
    node->setOpacity(0);
    // Runs beside the beat, as they change different properties.
    node->runAction(eng::FadeIn::create(fadeSeconds));
    beat(node);
}

eng::Ptr<eng::Sprite> EventBadge::create(std::string_view frame, eng::Vec2 at) {
    eng::Ptr<eng::Sprite> badge = eng::Sprite::createWithSpriteFrameName(frame);
    if (!badge) return nullptr;
    badge->setPosition(at);
    pulse(badge.get());
    return badge;
}
