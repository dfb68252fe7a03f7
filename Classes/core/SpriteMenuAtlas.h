// Picture button of two sprite-sheet frames. Like SpriteMenu, but its rectangle ignores the scale
// and an invisible button lets touches through.
#pragma once
#include <string>
#include <string_view>

#include "core/PictureButton.h"

class SpriteMenuAtlas : public PictureButton {
  public:
    // Null when the normal frame is missing. A null callback makes a button that fires nothing.
    static eng::Ptr<SpriteMenuAtlas> create(std::string_view normalFrame, std::string_view pressedFrame,
                                            Callback callback, int priority = kDefaultPriority);
    template <class T>
    static eng::Ptr<SpriteMenuAtlas> create(std::string_view normalFrame, std::string_view pressedFrame,
                                            T* target, void (T::*method)(eng::Node*),
                                            int priority = kDefaultPriority) {
        return create(normalFrame, pressedFrame, bind(target, method), priority);
    }
    // Never null: when the normal frame is missing, an empty button of `fallback` size still
    // takes its touches where it stands (a dialog must stay answerable without its art).
    static eng::Ptr<SpriteMenuAtlas> createOrBlank(std::string_view normalFrame,
                                                   std::string_view pressedFrame, eng::Size fallback,
                                                   Callback callback, int priority = kDefaultPriority);
    template <class T>
    static eng::Ptr<SpriteMenuAtlas>
    createOrBlank(std::string_view normalFrame, std::string_view pressedFrame, eng::Size fallback, T* target,
                  void (T::*method)(eng::Node*), int priority = kDefaultPriority) {
        return createOrBlank(normalFrame, pressedFrame, fallback, bind(target, method), priority);
    }

    // Both frames; shows the new normal frame at once, enabled or not.
    void setImage(std::string_view normalFrame, std::string_view pressedFrame);
    // World-space rectangle through the parent (needs a parent); resetPosition goes back to parent space.
    void innerPosition();
    void resetPosition();

    const char* kindName() const override { return "SpriteMenuAtlas"; }

  protected:
    eng::Rect computeRect() const override;
    void fire() override;
    bool claimsWhileInvisible() const override { return false; }
    void showPressed() override;
    void showNormal() override;

  private:
    Callback callback_;
    std::string normal_, pressed_;
};
