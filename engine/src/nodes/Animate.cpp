/*
 * Plays an Animation on a sprite by turning interval progress into a frame index. It sets a frame
 * only when the index changes, and stop puts back the original frame if one was kept at the start.
 * On a target that is not a Sprite it shows nothing.
 */
#include "eng/Animate.h"

#include <algorithm>

#include "eng/Sprite.h"

namespace eng {

Ptr<Animate> Animate::create(const Ptr<Animation>& animation) {
    if (!animation || animation->getFrames().empty()) return nullptr;
    return Ptr<Animate>(new Animate(animation.get()));
}

Animate::Animate(Animation* animation) : animation_(animation) {
    duration_ = animation->getDuration();
}

Ptr<Action> Animate::clone() const {
    return create(animation_);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    // No frame has index -1, so the first update after a start sets its frame.
    shown_ = -1;
    original_.reset();
    // Only kept when needed: a looping animation restarts often and should not allocate.
    if (sprite_ && animation_->getRestoreOriginalFrame())
        original_ = sprite_->getSpriteFrame() ? Ptr<SpriteFrame>(sprite_->getSpriteFrame())
                                              : sprite_->getDisplayFrame();
}

void Animate::update(float t) {
    if (!sprite_) return;
    const auto& frames = animation_->getFrames();
    long count = static_cast<long>(frames.size());
    long total = count * static_cast<long>(animation_->getLoops());
    // With 4 frames and 2 loops, t 0.5 gives step 4, frame 0; t 1 gives 8, held to 7, frame 3.
    long step = std::clamp(static_cast<long>(t * static_cast<float>(total)), 0L, total - 1);
    long index = step % count;
    if (index == shown_) return;
    shown_ = index;
    sprite_->setSpriteFrame(frames[static_cast<size_t>(index)].get());
}

void Animate::stop() {
    if (sprite_ && original_) sprite_->setSpriteFrame(original_.get());
    sprite_ = nullptr;
    original_.reset();
    ActionInterval::stop();
}

} // namespace eng
