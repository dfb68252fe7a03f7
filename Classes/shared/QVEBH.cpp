/*
 * Fills names into battle captions and builds sprites that carry their own timed action sequence.
 * Both sprite makers return a sprite that starts at opacity 0 with its sequence already attached,
 * so the caller has only to add it to a parent. The delay is the first step of that sequence, and
 * no state is kept between calls.
 */
#include "shared/QVEBH.h"

#include "eng/Animate.h"
#include "eng/Animation.h"
#include "eng/AssetCatalog.h"
#include "eng/CompositeActions.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "shared/ComaEffects.h"

std::string QVEBH::parseCustomText(std::string_view text, const std::string* memberName,
                                   const std::string* enemyName) {
    // One scan over the caption's own text: a name that holds "$m" or "$e" is never replaced again.
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A '$' at the very end, or before another letter, is copied as it stands. With the member
        // name "Rei", "$m: $5$" becomes "Rei: $5$".
        if (text[i] == '$' && i + 1 < text.size()) {
            const std::string* name = text[i + 1] == 'm'   ? memberName
                                      : text[i + 1] == 'e' ? enemyName
                                                           : nullptr;
            // Without a name, the '$' is copied below and the letter follows on the next turn of
            // the loop.
            if (name) {
                out += *name;
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

eng::Ptr<eng::Sprite> QVEBH::createAnimation(std::string_view file, int frames, eng::Vec2 position,
                                             float delay, uint8_t opacity, bool stays) {
    eng::Ptr<eng::Texture> picture = eng::AssetCatalog::getInstance().getTexture(file);
    // Keeps the division below from running on zero or a negative count.
    const int n = frames < 1 ? 1 : frames;
    eng::Ptr<eng::Sprite> strip;
    eng::Ptr<eng::Animation> animation;
    if (picture) {
        const eng::Size whole = picture->getPixelSize();
        // A 600 pixel wide picture with 6 frames gives cells 100 wide, played in 6 x 0.06 = 0.36
        // s.
        const eng::Size cell(whole.width / static_cast<float>(n), whole.height);
        animation = eng::Animation::createWithCells(picture.get(), cell, n, kFrameSeconds);
        strip = eng::Sprite::createWithTexture(picture.get(), eng::Rect(0, 0, cell.width, cell.height));
    }
    if (!strip) strip = eng::Sprite::create();
    strip->setPosition(position);
    strip->setOpacity(0);
    std::vector<eng::Ptr<eng::FiniteTimeAction>> steps{eng::DelayTime::create(delay),
                                                       eng::FadeTo::create(0.01f, opacity)};
    if (animation) steps.push_back(eng::Animate::create(animation.get()));
    // Without an animation the sprite goes even when `stays` is set, so no empty node is left
    // behind.
    if (!stays || !animation) steps.push_back(eng::RemoveSelf::create());
    strip->runAction(eng::Sequence::create(std::move(steps)));
    return strip;
}

eng::Ptr<eng::Sprite> QVEBH::createText(std::string_view file, eng::Vec2 position, float delay) {
    eng::Ptr<eng::Sprite> text = pictureOrEmpty(file);
    text->setPosition(position);
    text->setOpacity(0);
    text->setScale(1.6f);
    text->runAction(eng::Sequence::create(
        {eng::DelayTime::create(delay),
         eng::Spawn::create(
             {eng::FadeIn::create(0.2f),
              eng::EaseAction::create(eng::EaseKind::BounceOut, eng::ScaleTo::create(0.2f, 1))})}));
    return text;
}
