/*
 * Actions that do their whole work in a single update and ignore the progress value passed to it.
 * They call a function or change the target node's position, visibility, flip or place in the
 * tree. Each clone is built from the stored settings alone, so it carries no target over.
 */
#include "eng/InstantActions.h"

#include "eng/Node.h"

namespace eng {

Ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
    return Ptr<CallFunc>(new CallFunc(std::move(fn)));
}
Ptr<Action> CallFunc::clone() const {
    return create(fn_);
}
void CallFunc::update(float) {
    // An empty function is skipped; calling an empty std::function would throw.
    if (fn_) fn_();
}

Ptr<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) {
    return Ptr<CallFuncN>(new CallFuncN(std::move(fn)));
}
Ptr<Action> CallFuncN::clone() const {
    return create(fn_);
}
void CallFuncN::update(float) {
    if (fn_) fn_(target_);
}

Ptr<CallFuncND> CallFuncND::create(std::function<void(Node*, void*)> fn, void* data) {
    return Ptr<CallFuncND>(new CallFuncND(std::move(fn), data));
}
Ptr<Action> CallFuncND::clone() const {
    // The copy shares the same data pointer. Nothing here frees it, so the caller must keep it
    // valid for the clones too.
    return create(fn_, data_);
}
void CallFuncND::update(float) {
    if (fn_) fn_(target_, data_);
}

Ptr<Place> Place::create(Vec2 position) {
    return Ptr<Place>(new Place(position));
}
Ptr<Action> Place::clone() const {
    return create(position_);
}
void Place::update(float) {
    target_->setPosition(position_);
}

Ptr<Show> Show::create() {
    return makeRef<Show>();
}
Ptr<Action> Show::clone() const {
    return create();
}
void Show::update(float) {
    target_->setVisible(true);
}

Ptr<Hide> Hide::create() {
    return makeRef<Hide>();
}
Ptr<Action> Hide::clone() const {
    return create();
}
void Hide::update(float) {
    target_->setVisible(false);
}

Ptr<ToggleVisibility> ToggleVisibility::create() {
    return makeRef<ToggleVisibility>();
}
Ptr<Action> ToggleVisibility::clone() const {
    return create();
}
void ToggleVisibility::update(float) {
    // The result depends on the current state, so a second update would undo the first, unlike
    // Show and Hide.
    target_->setVisible(!target_->isVisible());
}

Ptr<FlipX> FlipX::create(bool flip) {
    return Ptr<FlipX>(new FlipX(flip));
}
Ptr<Action> FlipX::clone() const {
    return create(flip_);
}
void FlipX::update(float) {
    target_->setFlipX(flip_);
}

Ptr<FlipY> FlipY::create(bool flip) {
    return Ptr<FlipY>(new FlipY(flip));
}
Ptr<Action> FlipY::clone() const {
    return create(flip_);
}
void FlipY::update(float) {
    target_->setFlipY(flip_);
}

Ptr<RemoveSelf> RemoveSelf::create() {
    return makeRef<RemoveSelf>();
}
Ptr<Action> RemoveSelf::clone() const {
    return create();
}
void RemoveSelf::update(float) {
    // Passing true also runs the node's cleanup, which stops all its actions, including the one
    // this belongs to. The parent's reference goes too, so nothing may touch the target after this
    // line.
    target_->removeFromParent(true);
}

} // namespace eng
