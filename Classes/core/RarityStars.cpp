/*
 * Lays the row straight under the caller's node and keeps no record of it, so a changed rarity
 * needs new stars.
 */
#include "core/RarityStars.h"

#include "core/QV.h"
#include "eng/CompositeActions.h"
#include "eng/IntervalActions.h"
#include "eng/Sprite.h"

void RarityStars::add(eng::Node* parent, int rarity, eng::Vec2 first, int depth, bool grow) {
    if (!parent) return;
    for (int k = 1; k <= kCount; ++k) {
        eng::Ptr<eng::Sprite> star = eng::Sprite::create("itm/004.png");
        if (!star) continue;
        star->setPosition({first.x - kStep * static_cast<float>(k - 1), first.y});
        // With rarity 3, stars 1 to 3 take colour 3 and stars 4 to 7 colour 0.
        star->setColor(QV::getRareColor(k <= rarity ? rarity : 0));
        if (grow) {
            star->setScale(0);
            star->runAction(eng::Sequence::create(
                {eng::DelayTime::create(0.05f * static_cast<float>(k)), eng::ScaleTo::create(0.1f, 1)}));
        }
        parent->addChild(star, depth);
    }
}
