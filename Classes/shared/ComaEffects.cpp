/*
 * Builds sprites that start invisible and animate themselves in after a delay. createDamage and
 * createBounceIn share arrive for the motion and pictureOrEmpty for the picture, so a missing file
 * still gives a sprite to place and animate.
 */
#include "shared/ComaEffects.h"

#include <string>

#include "eng/CompositeActions.h"
#include "eng/IntervalActions.h"
#include "eng/LabelBMFont.h"
#include "shared/RaidActions.h"

namespace {

// Waits, then fades in and moves over the same 0.2 s. The move is relative: a mark placed at (300,
// 200) and moved by (-50, -30) ends at (250, 170).
eng::Ptr<eng::FiniteTimeAction> arrive(float delay, eng::Vec2 by) {
    return eng::Sequence::create(
        {eng::DelayTime::create(delay),
         eng::Spawn::create({eng::FadeIn::create(0.2f),
                             RaidActions::eased(eng::EaseKind::BounceOut, eng::MoveBy::create(0.2f, by))})});
}

} // namespace

eng::Ptr<eng::Sprite> pictureOrEmpty(std::string_view file) {
    eng::Ptr<eng::Sprite> s = eng::Sprite::create(file);
    return s ? s : eng::Sprite::create();
}

eng::Ptr<eng::Sprite> createDamage(int damage, eng::Vec2 position, float delay) {
    eng::Ptr<eng::Sprite> mark = pictureOrEmpty("bat/015.png");
    mark->setPosition(position);
    mark->setOpacity(0);
    mark->runAction(arrive(delay, eng::Vec2(-50, -30)));
    eng::Ptr<eng::LabelBMFont> number = eng::LabelBMFont::create(std::to_string(damage), "damage.fnt");
    if (number) {
        number->setAnchorPoint(eng::Vec2(0, 0.5f));
        number->setPosition(50, 80);
        number->setOpacity(0);
        // The turn by -20 degrees also serves as the wait and runs while the number is invisible.
        // With a delay of 1.1 the mark starts at 1.1 and the number at 1.2, ending at 1.4.
        number->runAction(
            eng::Sequence::create({eng::RotateBy::create(delay + 0.1f, -20),
                                   eng::Spawn::create({eng::FadeIn::create(0.2f),
                                                       eng::JumpBy::create(0.2f, eng::Vec2(0, 0), 50, 1)})}));
        mark->addChild(number);
    }
    return mark;
}

eng::Ptr<eng::Sprite> createBounceIn(std::string_view file, eng::Vec2 position, eng::Vec2 offset,
                                     float delay) {
    eng::Ptr<eng::Sprite> picture = pictureOrEmpty(file);
    picture->setPosition(position);
    picture->setOpacity(0);
    picture->runAction(arrive(delay, offset));
    return picture;
}
