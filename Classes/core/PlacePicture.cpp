/*
 * Creates the sprite before touching the parent, so a missing picture leaves the parent unchanged;
 * callers must expect null.
 */
#include "core/PlacePicture.h"

eng::Ptr<eng::Sprite> placePicture(eng::Node* parent, std::string_view frame, eng::Vec2 at, int depth,
                                   int tag) {
    if (!parent) return nullptr;
    eng::Ptr<eng::Sprite> picture = eng::Sprite::createWithSpriteFrameName(frame);
    if (!picture) return nullptr;
    picture->setPosition(at);
    parent->addChild(picture, depth, tag);
    return picture;
}
