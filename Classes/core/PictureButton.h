// The touch rule shared by every picture button: a press inside the hit rectangle, lost for good
// when the finger slides out, fires on the release of the first finger. Buttons register as
// swallowing touch receivers while they are on stage. Subclasses choose the rectangle, the look of
// each state and what firing does.
#pragma once
#include <functional>

#include "eng/Ref.h"
#include "eng/Sprite.h"
#include "eng/Touch.h"

class PictureButton : public eng::Sprite {
  public:
    static constexpr int kDefaultPriority = -110;

    using Callback = std::function<void(eng::Node*)>;
    // A callback that calls target->method(button) while the target lives.
    template <class T> static Callback bind(T* target, void (T::*method)(eng::Node*)) {
        if (!target || !method) return nullptr;
        eng::WeakPtr<T> weak(target);
        return [weak, method](eng::Node* button) {
            if (T* t = weak.get()) (t->*method)(button);
        };
    }

    // A disabled button claims no touch. Only a change of value changes the look.
    void setEnable(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isPressed() const { return pressed_; }
    // Lower is asked first. Takes effect at once, also on a button already on stage.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    // The hit rectangle as last computed (recomputed at every touch-down).
    eng::Rect getRect() const { return rect_; }
    bool isWorldRectMode() const { return worldRect_; }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch& touch) override;
    void onTouchMoved(eng::Touch& touch) override;
    void onTouchEnded(eng::Touch& touch) override;
    // A cancelled touch is left alone: no callback, and the look stays until the next touch.

  protected:
    PictureButton() = default;

    virtual eng::Rect computeRect() const = 0;
    virtual void fire() = 0;
    virtual bool claimsWhileInvisible() const { return true; }
    virtual void showPressed() {}
    virtual void showNormal() {}
    // Default: the normal look when enabled, the pressed look when disabled.
    virtual void showEnabled(bool enabled);
    // Whether the finger at `p` has left the press.
    virtual bool movedOut(eng::Vec2 p) const { return !rect_.contains(p); }
    // Whether a release at `p` of a still pressed button fires it.
    virtual bool releaseFires(eng::Vec2) const { return true; }

    // Sets the flag only, leaving the look as it is.
    void setEnabledFlag(bool enabled) { enabled_ = enabled; }
    // Runs `fn` with this button at the next action step; dropped when the button is removed first.
    void queue(const Callback& fn);
    // A rectangle of `size` centred on `centre`.
    static eng::Rect centredRect(eng::Vec2 centre, eng::Size size);
    // The position in world space through `through` (the plain position when it is null).
    eng::Vec2 positionThrough(const eng::Node* through) const;
    eng::Size scaledSize() const;

    eng::Vec2 touchDownPoint_;
    eng::Rect rect_;
    bool worldRect_ = false;
    int touchPriority_ = kDefaultPriority;

  private:
    bool pressed_ = false;
    bool enabled_ = true;
};
