/*
 * Draws a button from two sprite-sheet frames, kept by name and looked up again at each change of
 * look. Both create functions end in the same state, except that the blank form may have no frame
 * and then relies on a given size. Presses swap the frame, and a release that fires queues the
 * callback.
 */
#include "core/SpriteMenuAtlas.h"

#include "eng/SpriteFrameCache.h"

eng::Ptr<SpriteMenuAtlas> SpriteMenuAtlas::create(std::string_view normalFrame, std::string_view pressedFrame,
                                                  Callback callback, int priority) {
    eng::Ptr<SpriteMenuAtlas> b(new SpriteMenuAtlas());
    if (!b->init() || !b->setSpriteFrame(normalFrame)) return nullptr;
    b->normal_ = normalFrame;
    b->pressed_ = pressedFrame;
    b->callback_ = std::move(callback);
    b->touchPriority_ = priority;
    return b;
}

eng::Ptr<SpriteMenuAtlas> SpriteMenuAtlas::createOrBlank(std::string_view normalFrame,
                                                         std::string_view pressedFrame, eng::Size fallback,
                                                         Callback callback, int priority) {
    // The callback is copied here, not moved, because the blank button below needs it if this
    // attempt fails.
    if (eng::Ptr<SpriteMenuAtlas> b = create(normalFrame, pressedFrame, callback, priority)) return b;
    eng::Ptr<SpriteMenuAtlas> b(new SpriteMenuAtlas());
    if (!b->init()) return nullptr;
    // computeRect reads the content size, so this is what gives a button without a picture its
    // touch area.
    b->setContentSize(fallback);
    // The names are kept although the normal frame was missing, so each later change of look tries
    // them again.
    b->normal_ = normalFrame;
    b->pressed_ = pressedFrame;
    b->callback_ = std::move(callback);
    b->touchPriority_ = priority;
    return b;
}

void SpriteMenuAtlas::setImage(std::string_view normalFrame, std::string_view pressedFrame) {
    normal_ = normalFrame;
    pressed_ = pressedFrame;
    // Shows the normal frame even during a press; the pressed one appears at the next showPressed.
    setSpriteFrame(normal_);
}

void SpriteMenuAtlas::innerPosition() {
    if (!realParent()) return;
    worldRect_ = true;
    rect_ = computeRect();
}

void SpriteMenuAtlas::resetPosition() {
    worldRect_ = false;
    rect_ = computeRect();
}

eng::Rect SpriteMenuAtlas::computeRect() const {
    // The mode moves only the centre; a button 80 wide at scale 0.5 keeps a rectangle 80 wide in
    // both.
    eng::Vec2 centre = worldRect_ ? positionThrough(realParent()) : getPosition();
    return centredRect(centre, getContentSize());
}

void SpriteMenuAtlas::fire() {
    queue(callback_);
}

void SpriteMenuAtlas::showPressed() {
    setSpriteFrame(pressed_);
}

void SpriteMenuAtlas::showNormal() {
    setSpriteFrame(normal_);
}
