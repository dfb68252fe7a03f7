/*
 * Builds the button with kSize as its fallback size and moves the callback into it.
 */
#include "core/BackButton.h"

#include <utility>

eng::Ptr<SpriteMenuAtlas> BackButton::create(PictureButton::Callback callback, int priority) {
    return SpriteMenuAtlas::createOrBlank("sys.007.png", "sys.007_o.png", kSize, std::move(callback),
                                          priority);
}
