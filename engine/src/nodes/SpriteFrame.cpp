/*
 * Builds the record of which rectangle of which texture makes up a picture, and how it was rotated
 * and trimmed. The short form is for an upright, untrimmed area: both names are the texture's, and
 * the original size is the rectangle's.
 */
#include "eng/SpriteFrame.h"

namespace eng {

Ptr<SpriteFrame> SpriteFrame::create(std::string name, std::string textureName, Ptr<Texture> texture,
                                     Rect rect, bool rotated, Vec2 offset, Size originalSize) {
    Ptr<SpriteFrame> f = makeRef<SpriteFrame>();
    f->name_ = std::move(name);
    f->textureName_ = std::move(textureName);
    f->texture_ = std::move(texture);
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    f->originalSize_ = originalSize;
    return f;
}

Ptr<SpriteFrame> SpriteFrame::create(Texture* texture, Rect rect) {
    if (!texture) return nullptr;
    return create(texture->getName(), texture->getName(), texture, rect, false, Vec2(), rect.size);
}

} // namespace eng
