// A view of a fixed size that shows part of a larger container and scrolls it with one finger.
// The content offset is the container's position in the view (design points): with vertical
// content taller than the view, the bottom of the content shows at offset y 0 and its top at the
// minimum offset. Content shorter than the view sits at its top (and at its left when horizontal).
#pragma once
#include "eng/Node.h"

namespace eng {

class ScrollView;

// Told of every change of the content offset. Not owned by the view. Both hooks do nothing by
// default, so a delegate that only lists rows overrides neither.
class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView*) {}
    // Zooming is not supported: never called; kept so that delegates written for it compile.
    virtual void scrollViewDidZoom(ScrollView*) {}
};

class ScrollView : public Node {
  public:
    enum class Direction { Horizontal, Vertical, Both };

    // Finger travel (points) after which a touch counts as a drag rather than a tap.
    static constexpr float kDragThreshold = 10;
    // Duration (seconds) of an animated setContentOffset and of the spring back to the limits.
    static constexpr float kAnimationDuration = 0.15f;

    // `container` (a new empty node when null) becomes the scrolled content; its size is the
    // content size.
    static Ptr<ScrollView> create(Size viewSize, Node* container = nullptr);

    // The view's own box: what hit tests and the node's content size use.
    void setViewSize(Size size);
    Size getViewSize() const { return viewSize_; }
    Node* getContainer() const { return container_.get(); }
    // Through a ScrollView the content size is the container's (the scrolled extent); the node's
    // own box stays the view size. The offset is kept within the new limits.
    void setContentSize(Size size) override;
    Size getContentSize() const;

    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    // With bounce, a drag may pull the content past its limits; it springs back on release.
    void setBounceable(bool b) { bounceable_ = b; }
    bool isBounceable() const { return bounceable_; }
    // Draws the content only inside the view rectangle (on by default).
    void setClippingToBounds(bool c) { clipping_ = c; }
    bool isClippingToBounds() const { return clipping_; }
    void setDelegate(ScrollViewDelegate* d) { delegate_ = d; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    // Clamped to the limits. Animated: eases there over kAnimationDuration; otherwise at once.
    // Either way a running deceleration or animation stops.
    void setContentOffset(Vec2 offset, bool animated = false);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    // True from the began of the touch this view took until its end or cancel.
    bool isDragging() const { return touchId_ >= 0; }
    // True once that touch travelled beyond kDragThreshold; stays set until the next touch.
    bool isTouchMoved() const { return touchMoved_; }
    // True while the content moves by itself (deceleration, spring back, animated offset).
    bool isScrolling() const { return motion_ != Motion::None; }

    // The view registers while on stage. Hides Node::setTouchPriority so that the value set before
    // the view enters is the one it registers with. Default 0.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return priority_; }
    // Default true: a touch this view took goes to no handler after it. A view whose content has
    // buttons of their own at a later priority turns this off.
    void setSwallowTouches(bool s);
    bool isSwallowTouches() const { return swallow_; }

    void onEnter() override;
    void onExit() override;
    // Takes the touch only when it begins inside the view's rectangle, the view and every
    // ancestor are visible and no other finger is held on it. Subclasses call these first.
    bool onTouchBegan(Touch& touch) override;
    void onTouchMoved(Touch& touch) override;
    void onTouchEnded(Touch& touch) override;
    void onTouchCancelled(Touch& touch) override;

    void visit(Renderer& r) override;
    const char* kindName() const override { return "ScrollView"; }

  protected:
    bool initWithViewSize(Size viewSize, Node* container);
    // Called after every change of the offset, before the delegate.
    virtual void onScrolled() {}

  private:
    enum class Motion { None, Decelerating, Animating };
    // Moves the container; `clampToLimits` keeps it inside them.
    void moveTo(Vec2 offset, bool clampToLimits);
    Vec2 clamped(Vec2 offset) const;
    bool isWithinLimits(Vec2 offset) const;
    bool isVisibleUpToRoot() const;
    void startMotion(Motion m);
    void stopMotion();
    void animateTo(Vec2 target);
    void stepMotion(float dt);
    void endTouch();

    Ptr<Node> container_;
    Size viewSize_;
    Direction direction_ = Direction::Vertical;
    ScrollViewDelegate* delegate_ = nullptr;
    bool bounceable_ = true, clipping_ = true, swallow_ = true, touchMoved_ = false;
    int priority_ = 0;
    int touchId_ = -1;
    Vec2 velocity_;           // points per second, for the deceleration after a fling
    double lastMoveTime_ = 0; // director time of the last finger move (seconds)
    Motion motion_ = Motion::None;
    Vec2 animFrom_, animTo_;
    float animElapsed_ = 0;
};

} // namespace eng
