/*
 * Copies a beast's texture and picture area into a new sprite and starts its brief flash, leaving
 * the caller to add it to a node.
 */
#include "widgets/BeastFlash.h"

#include "eng/CompositeActions.h"
#include "eng/IntervalActions.h"

eng::Ptr<eng::Sprite> BeastFlash::create(const eng::Sprite* beast, eng::Vec2 at, Timing timing) {
    if (!beast) return nullptr;
    eng::Ptr<eng::Sprite> flash =
        eng::Sprite::createWithTexture(beast->getTexture(), beast->getTextureRect());
    if (!flash) return nullptr;
    flash->setPosition(at);
    flash->setScale(0.5f, 1.1f);
    eng::Ptr<eng::FiniteTimeAction> out =
        eng::Spawn::create({eng::FadeOut::create(0.1f), eng::ScaleTo::create(0.1f, 0, 1.5f)});
    // With a delay of 0.3 and a rise of 0.1, the copy is unseen until 0.3 s, reaches opacity 80 at
    // 0.4 s and has faded by 0.5 s. The action does not remove the sprite from its parent.
    if (timing.delay > 0) {
        flash->setOpacity(0);
        out = eng::Sequence::create(
            {eng::DelayTime::create(timing.delay), eng::FadeTo::create(timing.rise, 80), out});
    } else {
        flash->setOpacity(80);
    }
    flash->runAction(out);
    return flash;
}
