// Picture button of two loose picture files (normal and pressed). Fires on a release after a press
// inside: the callback runs with the button at the next action step of the frame.
#pragma once
#include <string_view>

#include "core/PictureButton.h"
#include "eng/Texture.h"

class SpriteMenu : public PictureButton {
  public:
    // Null when the normal picture is missing; a missing pressed picture leaves the normal one.
    static eng::Ptr<SpriteMenu> create(std::string_view normalFile, std::string_view pressedFile,
                                       Callback callback, int priority = kDefaultPriority);
    template <class T>
    static eng::Ptr<SpriteMenu> create(std::string_view normalFile, std::string_view pressedFile, T* target,
                                       void (T::*method)(eng::Node*), int priority = kDefaultPriority) {
        return create(normalFile, pressedFile, bind(target, method), priority);
    }

    // Both pictures; what shows changes at the next press, release or enable change.
    void setImage(std::string_view normalFile, std::string_view pressedFile);
    // Both pictures, and the one for the button's present look drawn at once: for a button whose
    // picture shows a state (a toggle, a mode) that must be seen before the next touch.
    void showImage(std::string_view normalFile, std::string_view pressedFile);
    // Hit rectangle in world space through the parent, unscaled (buttons in moved containers).
    // Needs a parent; call once the button is placed.
    void innerPosition();
    // Back to the parent-space rectangle, scaled (buttons whose parent sits at the origin).
    void resetPosition();

    // Off: the picture stays the normal one when pressed or disabled (tab buttons).
    bool swapImage = true;

    const char* kindName() const override { return "SpriteMenu"; }

  protected:
    eng::Rect computeRect() const override;
    void fire() override;
    void showPressed() override;
    void showNormal() override;

  private:
    Callback callback_;
    eng::Ptr<eng::Texture> normal_, pressed_;
};
