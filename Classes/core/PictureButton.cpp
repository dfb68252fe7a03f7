/*
 * Follows one press of the first finger from touch-down to release. onTouchBegan() sets pressed_,
 * sliding out clears it for good, and onTouchEnded() calls fire() only if it is still set.
 */
#include "core/PictureButton.h"

#include "eng/InstantActions.h"

void PictureButton::setEnable(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    showEnabled(enabled);
}

void PictureButton::showEnabled(bool enabled) {
    if (enabled)
        showNormal();
    else
        showPressed();
}

void PictureButton::setTouchPriority(int priority) {
    touchPriority_ = priority;
    eng::Node::setTouchPriority(priority);
}

void PictureButton::onEnter() {
    eng::Sprite::onEnter();
    registerTouch(touchPriority_, true);
}

void PictureButton::onExit() {
    unregisterTouch();
    eng::Sprite::onExit();
}

bool PictureButton::onTouchBegan(eng::Touch& touch) {
    // Further fingers are swallowed so that they cannot reach a button below.
    if (touch.getID() != 0) return true;
    if (!enabled_) return false;
    if (!claimsWhileInvisible() && !isVisible()) return false;
    touchDownPoint_ = touch.getLocation();
    // Computed afresh because the button may have moved since the last press; by default the
    // slide-out test uses this same rectangle.
    rect_ = computeRect();
    if (!rect_.contains(touch.getLocation())) return false;
    pressed_ = true;
    showPressed();
    return true;
}

void PictureButton::onTouchMoved(eng::Touch& touch) {
    if (touch.getID() != 0 || !pressed_) return;
    if (movedOut(touch.getLocation())) {
        pressed_ = false;
        showNormal();
    }
}

void PictureButton::onTouchEnded(eng::Touch& touch) {
    if (touch.getID() != 0 || !pressed_) return;
    // State and look are reset before fire(), so the firing code already sees a released button.
    pressed_ = false;
    showNormal();
    if (releaseFires(touch.getLocation())) fire();
}

void PictureButton::queue(const Callback& fn) {
    if (!fn) return;
    runAction(eng::CallFuncN::create(fn));
}

eng::Rect PictureButton::centredRect(eng::Vec2 centre, eng::Size size) {
    // A 40 by 20 size around (100, 50) gives the corner (80, 40).
    return {centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height};
}

eng::Vec2 PictureButton::positionThrough(const eng::Node* through) const {
    // getPosition() is in the parent's space, so `through` has to be a node whose space matches
    // it.
    return through ? through->convertToWorldSpace(getPosition()) : getPosition();
}

eng::Size PictureButton::scaledSize() const {
    eng::Size s = getContentSize();
    return {s.width * getScaleX(), s.height * getScaleY()};
}
