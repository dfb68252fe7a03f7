// One picture region that a sprite shows: a rectangle of a texture, possibly stored rotated and
// trimmed of its transparent border. Sheet frames come from SpriteFrameCache; cells of one
// picture are made with create().
#pragma once
#include <string>

#include "eng/Ref.h"
#include "eng/Texture.h"
#include "eng/Types.h"

namespace eng {

class SpriteFrame : public Ref {
  public:
    // A frame of `textureName` (`texture` may be null when the picture is not catalogued).
    // `rect`: pixels, origin top left, size as displayed (when `rotated` the picture holds it turned
    // a quarter clockwise, taking rect.height x rect.width pixels). `offset`: centre of the trimmed
    // rectangle minus centre of the untrimmed picture, y up. `originalSize`: the untrimmed size.
    static Ptr<SpriteFrame> create(std::string name, std::string textureName, Ptr<Texture> texture, Rect rect,
                                   bool rotated, Vec2 offset, Size originalSize);
    // An untrimmed cell of a picture, named after the picture.
    static Ptr<SpriteFrame> create(Texture* texture, Rect rect);

    // The frame's name in the cache, or the picture's name for a cell.
    const std::string& getName() const { return name_; }
    const std::string& getTextureName() const { return textureName_; }
    Texture* getTexture() const { return texture_.get(); }
    Rect getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 getOffset() const { return offset_; }
    Size getOriginalSize() const { return originalSize_; }

  private:
    friend class SpriteFrameCache; // names an unnamed frame when it is added
    std::string name_, textureName_;
    Ptr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

} // namespace eng
