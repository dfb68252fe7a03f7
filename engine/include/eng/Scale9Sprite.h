// A nine-slice sprite: the picture's corners keep their size, its edges stretch along one axis and
// its centre along both, to fill the preferred size (the content size).
#pragma once
#include <string_view>

#include "eng/Node.h"
#include "eng/SpriteFrame.h"

namespace eng {

class Scale9Sprite : public Node {
  public:
    // `capInsets`: the centre slice in picture pixels, origin top left; an empty rectangle means
    // the middle third. Null when the picture or frame is missing.
    static Ptr<Scale9Sprite> create(std::string_view file, Rect capInsets = Rect());
    static Ptr<Scale9Sprite> createWithSpriteFrameName(std::string_view name, Rect capInsets = Rect());
    static Ptr<Scale9Sprite> createWithSpriteFrame(const Ptr<SpriteFrame>& frame, Rect capInsets = Rect());

    // Placed by the centre, like sprites.
    bool init() override;
    void setCapInsets(Rect insets) { insets_ = insets; }
    Rect getCapInsets() const { return insets_; }
    // The size drawn (design points); the same as the content size.
    void setPreferredSize(Size s) { setContentSize(s); }
    Size getPreferredSize() const { return getContentSize(); }
    // The picture's own size.
    Size getOriginalSize() const { return frame_->getRect().size; }
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }

    // Nine quads, each skipped when empty. Corners shrink evenly when the size is below them.
    void draw(Renderer& r) override;
    const char* kindName() const override { return "Scale9Sprite"; }
    std::string_view shownPicture() const override { return frame_->getName(); }

  private:
    Ptr<SpriteFrame> frame_; // never null once created; a loose picture is a whole-picture frame
    Rect insets_;
};

} // namespace eng
