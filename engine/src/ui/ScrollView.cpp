/*
 * Shows a movable container through a fixed window and scrolls it by finger, by fling or by
 * animation. Offsets are container positions, and each change goes through moveTo, which tells the
 * subclass hook first and the delegate second. A touch stops the motion in progress and drags the
 * container; its release starts a fling, a spring back to the limits or nothing. One scheduled
 * step function serves both fling and animation, and motion_ tells it which is running.
 */
#include "eng/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "eng/Director.h"
#include "eng/Renderer.h"
#include "eng/Touch.h"

namespace eng {

namespace {
constexpr const char* kMotionKey = "eng.scrollview.motion";
// Fling speed kept per 1/60 s of deceleration: a short glide.
constexpr float kDecayPerFrame = 0.9f;
// Below this speed (points per second) a fling has ended.
constexpr float kMinSpeed = 30;
// A finger held still this long (seconds) before release throws nothing.
constexpr double kFlingWindow = 0.1;
// Floor for the time between two moves: moves within one frame have a difference of zero, which
// would make the speed infinite.
constexpr double kMinMoveInterval = 1.0 / 60;

float clampf(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}
} // namespace

Ptr<ScrollView> ScrollView::create(Size viewSize, Node* container) {
    Ptr<ScrollView> v = makeRef<ScrollView>();
    return v->initWithViewSize(viewSize, container) ? v : nullptr;
}

bool ScrollView::initWithViewSize(Size viewSize, Node* container) {
    if (!Node::init()) return false;
    container_ = container ? Ptr<Node>(container) : Node::create();
    container_->removeFromParent(false);
    // With the anchor at the origin and not ignored, the container's position is its lower left
    // corner, which the offset limits rely on.
    container_->setIgnoreAnchorPointForPosition(false);
    container_->setAnchorPoint({0, 0});
    addChild(container_.get());
    setViewSize(viewSize);
    return true;
}

void ScrollView::setViewSize(Size size) {
    viewSize_ = size;
    // The qualified call sizes the view itself, because this class's own setContentSize resizes
    // the container.
    Node::setContentSize(size);
    if (container_) moveTo(getContentOffset(), true);
}

void ScrollView::setContentSize(Size size) {
    if (!container_) return; // Node's constructor path: no container yet
    container_->setContentSize(size);
    moveTo(getContentOffset(), true);
}

Size ScrollView::getContentSize() const {
    return container_ ? container_->getContentSize() : Size();
}

Vec2 ScrollView::getContentOffset() const {
    return container_->getPosition();
}

// With a view 100 high, content of 300 may move in y from -200 to 0. Content of 60 has both limits
// at 40, which pins it to the top, while narrow content stays at x = 0. The container's scale
// counts in both directions.
Vec2 ScrollView::minContainerOffset() const {
    Size c = container_->getContentSize();
    float w = c.width * container_->getScaleX(), h = c.height * container_->getScaleY();
    return {std::min(viewSize_.width - w, 0.0f), viewSize_.height - h};
}

Vec2 ScrollView::maxContainerOffset() const {
    Size c = container_->getContentSize();
    float h = c.height * container_->getScaleY();
    return {0, std::max(viewSize_.height - h, 0.0f)};
}

Vec2 ScrollView::clamped(Vec2 o) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    return {clampf(o.x, lo.x, hi.x), clampf(o.y, lo.y, hi.y)};
}

bool ScrollView::isWithinLimits(Vec2 o) const {
    return clamped(o) == o;
}

// Both paths clamp the offset, and both first end a running fling or animation, which would
// otherwise move the content on in the next frame.
void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    stopMotion();
    if (animated)
        animateTo(clamped(offset));
    else
        moveTo(offset, true);
}

void ScrollView::moveTo(Vec2 offset, bool clampToLimits) {
    if (clampToLimits) offset = clamped(offset);
    // An unchanged offset causes no callbacks, so a caller that needs a fresh layout has to ask
    // for it.
    if (offset == container_->getPosition()) return;
    container_->setPosition(offset);
    // The hook runs first, so a delegate sees a subclass that has already adapted to the new
    // offset.
    onScrolled();
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

// --- motion after release: fling deceleration, spring back, animated offsets ---

void ScrollView::startMotion(Motion m) {
    motion_ = m;
    // Switching from fling to animation keeps the existing schedule and only changes motion_.
    if (!isScheduled(kMotionKey)) schedule(kMotionKey, [this](float dt) { stepMotion(dt); });
}

void ScrollView::stopMotion() {
    if (motion_ == Motion::None) return;
    motion_ = Motion::None;
    unschedule(kMotionKey);
}

// Starts from the current offset, so a call during an animation continues from where the content
// is, with a full new duration.
void ScrollView::animateTo(Vec2 target) {
    animFrom_ = getContentOffset();
    animTo_ = target;
    animElapsed_ = 0;
    if (animFrom_ == animTo_) {
        stopMotion();
        return;
    }
    startMotion(Motion::Animating);
}

void ScrollView::stepMotion(float dt) {
    if (motion_ == Motion::Animating) {
        animElapsed_ += dt;
        float t = std::min(animElapsed_ / kAnimationDuration, 1.0f);
        // Half of the time covers 1 - 0.5 * 0.5 = 0.75 of the way.
        float eased = 1 - (1 - t) * (1 - t); // quadratic ease out
        // Stopping comes before the move, so a motion that the delegate starts from its scroll
        // callback is not cancelled here.
        if (t >= 1) stopMotion();
        moveTo(animFrom_ + (animTo_ - animFrom_) * eased, false);
        return;
    }
    if (motion_ != Motion::Decelerating) return;
    Vec2 next = getContentOffset() + velocity_ * dt;
    // Without bouncing, an axis that hits its limit loses its speed while the other glides on.
    if (!bounceable_) {
        Vec2 c = clamped(next);
        if (c.x != next.x) velocity_.x = 0;
        if (c.y != next.y) velocity_.y = 0;
        next = c;
    }
    // The exponent makes the decay independent of the frame rate: 1/60 s keeps 0.9 of the speed
    // and 1/30 s keeps 0.81. At 60 frames per second a fling of 300 drops below 30 after 22 steps.
    velocity_ = velocity_ * std::pow(kDecayPerFrame, dt * 60);
    bool slow = velocity_.length() < kMinSpeed;
    bool outside = !isWithinLimits(next);
    // Stopped before moveTo, because its callbacks may start a new motion; the check of motion_
    // below then leaves that one running instead of springing back.
    if (slow || outside) stopMotion();
    moveTo(next, false);
    // Past a limit the glide ends and the content springs back.
    if ((slow || outside) && motion_ == Motion::None && !isWithinLimits(getContentOffset()))
        animateTo(clamped(getContentOffset()));
}

// --- touches ---

void ScrollView::setTouchPriority(int priority) {
    priority_ = priority;
    if (isTouchRegistered()) Node::setTouchPriority(priority);
}

void ScrollView::setSwallowTouches(bool s) {
    swallow_ = s;
    // The swallow flag is passed at registration, so a change while registered has to register
    // again.
    if (isTouchRegistered()) registerTouch(priority_, swallow_);
}

void ScrollView::onEnter() {
    Node::onEnter();
    registerTouch(priority_, swallow_);
}

void ScrollView::onExit() {
    unregisterTouch();
    // An open drag has to end here, or onTouchBegan would refuse the next touch when the view
    // returns.
    if (isDragging()) {
        endTouch();
        if (!isWithinLimits(getContentOffset())) animateTo(clamped(getContentOffset()));
    }
    Node::onExit();
}

bool ScrollView::isVisibleUpToRoot() const {
    for (const Node* n = this; n; n = n->realParent())
        if (!n->isVisible()) return false;
    return true;
}

bool ScrollView::onTouchBegan(Touch& touch) {
    // One finger scrolls at a time; a second is turned away until the first ends or is cancelled.
    if (isDragging() || !isRunning() || !isVisibleUpToRoot()) return false;
    Vec2 local = convertToNodeSpace(touch.location);
    if (!Rect(0, 0, viewSize_.width, viewSize_.height).contains(local)) return false;
    stopMotion(); // the finger catches the content
    touchId_ = touch.id;
    touchMoved_ = false;
    velocity_ = {};
    lastMoveTime_ = director().totalTime();
    return true;
}

void ScrollView::onTouchMoved(Touch& touch) {
    if (touch.id != touchId_) return;
    if (!touchMoved_) {
        // Small trembling must not scroll. Once the threshold is passed touchMoved_ stays set, so
        // moving back to the start still scrolls; travel from earlier moves is not made up.
        if ((touch.location - touch.start).length() <= kDragThreshold) return;
        touchMoved_ = true;
    }
    // Finger travel in this node's space, so a scaled view scrolls with the finger.
    Vec2 delta = convertToNodeSpace(touch.location) - convertToNodeSpace(touch.previous);
    if (direction_ == Direction::Vertical) delta.x = 0;
    if (direction_ == Direction::Horizontal) delta.y = 0;
    double now = director().totalTime();
    float interval = static_cast<float>(std::max(now - lastMoveTime_, kMinMoveInterval));
    // Only the latest move sets the speed: 5 points in 1/60 s give 300 points per second.
    velocity_ = delta * (1.0f / interval);
    lastMoveTime_ = now;
    moveTo(getContentOffset() + delta, !bounceable_);
}

void ScrollView::onTouchEnded(Touch& touch) {
    if (touch.id != touchId_) return;
    bool fling = touchMoved_ && director().totalTime() - lastMoveTime_ <= kFlingWindow &&
                 velocity_.length() >= kMinSpeed;
    endTouch();
    if (fling)
        startMotion(Motion::Decelerating);
    else if (!isWithinLimits(getContentOffset()))
        animateTo(clamped(getContentOffset()));
}

void ScrollView::onTouchCancelled(Touch& touch) {
    if (touch.id != touchId_) return;
    endTouch();
    if (!isWithinLimits(getContentOffset())) animateTo(clamped(getContentOffset()));
}

// Leaves touchMoved_ as it is, since the release handling in TableView asks isTouchMoved() after
// this has run.
void ScrollView::endTouch() {
    touchId_ = -1;
}

void ScrollView::visit(Renderer& r) {
    if (!isVisible()) return;
    if (!clipping_) {
        Node::visit(r);
        return;
    }
    r.beginStencil(1, false);
    // The mask is drawn with the view's own transform, so the clipped area follows its position
    // and scale.
    r.drawRect(nodeToWorldTransform(), Rect(0, 0, viewSize_.width, viewSize_.height),
               Color4B(255, 255, 255, 255));
    r.beginClippedContent();
    Node::visit(r);
    r.endClip();
}

} // namespace eng
