// Picture button that reports to a SpriteMenuDelegate with its tag, at once on release. Its names
// are tried as loose picture files first, else as sheet frames.
#pragma once
#include <string>
#include <string_view>

#include "core/PictureButton.h"
#include "core/SpriteMenuDelegate.h"
#include "eng/Weak.h"

class SpriteMenuD : public PictureButton {
  public:
    // `delegate` (not owned) may be null: the button then only changes its pictures.
    // Null when the normal name is neither a picture file nor a frame.
    static eng::Ptr<SpriteMenuD> create(std::string_view normal, std::string_view pressed,
                                        SpriteMenuDelegate* delegate, int priority);

    // Enables without changing the picture (the end step of an animation).
    void setEnableTrue();
    // Both names; shows the normal one when enabled, the pressed one when disabled.
    void setTextureName(std::string_view normal, std::string_view pressed);
    // Shows a picture by name, as a frame or a file according to the button's mode.
    void setMyTexture(std::string_view name);
    // World-space rectangle computed once through `through` (buttons in table cells before they are
    // placed); later touches recompute it through the real parent.
    void innerPosition(eng::Node* through);
    void innerPosition();
    bool isFrameMode() const { return frameMode_; }

    const char* kindName() const override { return "SpriteMenuD"; }

  protected:
    eng::Rect computeRect() const override;
    void fire() override;
    void showPressed() override;
    void showNormal() override;

  private:
    eng::Weak<SpriteMenuDelegate> delegate_; // not owned
    std::string normal_, pressed_;
    bool frameMode_ = false;
};
