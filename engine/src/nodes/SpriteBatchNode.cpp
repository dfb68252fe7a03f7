/*
 * Holds a texture and a capacity that doubles until it covers the children: from 10, 25 children
 * take it to 20, then 40.
 */
#include "eng/SpriteBatchNode.h"

#include "eng/AssetCatalog.h"

namespace eng {

Ptr<SpriteBatchNode> SpriteBatchNode::create(std::string_view file, size_t capacity) {
    Ptr<Texture> tex = AssetCatalog::getInstance().getTexture(file);
    return createWithTexture(tex.get(), capacity);
}

Ptr<SpriteBatchNode> SpriteBatchNode::createWithTexture(Texture* texture, size_t capacity) {
    if (!texture) return nullptr;
    Ptr<SpriteBatchNode> b = makeRef<SpriteBatchNode>();
    if (!b->init()) return nullptr;
    b->texture_ = texture;
    // At least 1, because doubling 0 in childrenChanged() would never end.
    b->capacity_ = capacity > 0 ? capacity : 1;
    return b;
}

void SpriteBatchNode::childrenChanged() {
    while (capacity_ < getChildrenCount()) capacity_ *= 2;
}

} // namespace eng
