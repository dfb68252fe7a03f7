// A node that shows a picture: a loose file ("sys/003.png"), a sheet frame ("sys.002.png") or a
// rectangle of a picture. Its content size follows what it shows; without a picture it is an
// empty container. Picture pixels are design points. The anchor starts at the centre.
#pragma once
#include <string_view>

#include "eng/Node.h"
#include "eng/SpriteFrame.h"
#include "eng/Texture.h"

namespace eng {

class Sprite : public Node {
  public:
    // An empty sprite (a container that draws nothing).
    static Ptr<Sprite> create();
    // A loose picture found along the search paths; null when it is missing.
    static Ptr<Sprite> create(std::string_view file);
    // A rectangle (pixels, origin top left) of a loose picture; null when it is missing.
    static Ptr<Sprite> create(std::string_view file, Rect rect);
    // Another sprite's picture (getTexture()), whole or a rectangle of it; null for a null texture.
    static Ptr<Sprite> createWithTexture(Texture* texture);
    static Ptr<Sprite> createWithTexture(Texture* texture, Rect rect);
    // A frame of the frame cache; null when it is missing.
    static Ptr<Sprite> createWithSpriteFrameName(std::string_view name);
    static Ptr<Sprite> createWithSpriteFrame(const Ptr<SpriteFrame>& frame);
    // Sprites are placed by their centre (anchor 0.5, 0.5), as the screens expect.
    bool init() override;

    // Show another loose picture, whole. False (and the old picture kept) when it is missing.
    bool setTexture(std::string_view file);
    // Show this picture, whole; a null texture is ignored.
    void setTexture(Texture* texture);
    // Show a frame of the frame cache. False (and the old picture kept) when it is missing.
    bool setSpriteFrame(std::string_view name);
    // Show this frame; null is ignored. Does no lookup, so actions may call it every frame.
    void setSpriteFrame(SpriteFrame* frame);
    // Show this rectangle (pixels, origin top left) of the current picture; the content size
    // becomes the rectangle's size.
    void setTextureRect(Rect rect);
    Rect getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }

    // The picture drawn from; null for an empty sprite or a frame whose sheet picture is unknown.
    Texture* getTexture() const { return texture_.get(); }
    // The frame shown, or null when a loose picture (or nothing) is shown.
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    // A frame that shows exactly what the sprite shows now, to put it back later; null when empty.
    Ptr<SpriteFrame> getDisplayFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame && frame_.get() == frame; }
    bool hasPicture() const { return !textureName().empty(); }

    void draw(Renderer& r) override;
    const char* kindName() const override { return "Sprite"; }
    // The frame name, else the picture's file name, else "".
    std::string_view shownPicture() const override;

    // The name the renderer draws from.
    std::string_view textureName() const;

  protected:
    void showPicture(Texture* texture, Rect rect);
    void showFrame(SpriteFrame* frame);

  private:
    Ptr<Texture> texture_;
    Ptr<SpriteFrame> frame_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 trimOffset_;   // SpriteFrame::getOffset() of the frame shown
    Size originalSize_; // untrimmed size, also the content size set with the picture
};

} // namespace eng
