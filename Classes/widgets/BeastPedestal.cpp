/*
 * Builds a holder node with two ring sprites, coloured, blended and layered as the Look says. Both
 * rings go through turnIn, which starts growth and rotation as two separate actions, so a ring
 * already turns while it grows. The caller gets the holder even if neither ring could be made.
 */
#include "widgets/BeastPedestal.h"

#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/IntervalActions.h"
#include "eng/Sprite.h"

namespace {

// Grows from nothing with `kind` over `growSeconds`, then turns `degrees` every `turnSeconds`.
void turnIn(eng::Sprite* ring, eng::EaseKind kind, float growSeconds, float turnSeconds, float degrees) {
    // Set before the actions because ScaleTo starts from the node's current scale.
    ring->setScale(0);
    ring->runAction(eng::EaseAction::create(kind, eng::ScaleTo::create(growSeconds, 1)));
    ring->runAction(eng::RepeatForever::create(eng::RotateBy::create(turnSeconds, degrees)));
}

} // namespace

eng::Ptr<eng::Node> BeastPedestal::create(const Look& look) {
    eng::Ptr<eng::Node> holder = eng::Node::create();
    // The camera is touched only for a tilt other than 0, so an untilted holder keeps its default
    // view.
    if (look.tilt != 0) holder->getCamera().centerY = look.tilt;
    const eng::BlendMode blend = look.additive ? eng::BlendMode::Additive : eng::BlendMode::Normal;
    if (eng::Ptr<eng::Sprite> back = eng::Sprite::create("sys/020.png")) {
        back->setPosition({0, look.backY});
        back->setColor(look.back);
        back->setBlendMode(blend);
        back->setOpacity(look.backOpacity);
        turnIn(back.get(), eng::EaseKind::BackOut, 0.4f, 17, 360);
        holder->addChild(back, look.backDepth, look.backTag);
    }
    if (eng::Ptr<eng::Sprite> front = eng::Sprite::create("sys/021.png")) {
        front->setColor(look.front);
        front->setBlendMode(blend);
        front->setOpacity(look.frontOpacity);
        // The opposite sign turns this ring against the back one. With turns of 17 s and 22 s,
        // both are back at their starting angles together only every 374 s.
        turnIn(front.get(), eng::EaseKind::BounceOut, 0.5f, 22, -360);
        holder->addChild(front, look.frontDepth, look.frontTag);
    }
    return holder;
}
