// Pictures and sheet frames that exist without files, so screens under test build their sprites
// at known sizes (design points).
#pragma once
#include <string>

#include "eng/AssetCatalog.h"
#include "eng/SpriteFrameCache.h"
#include "eng/Texture.h"

namespace testsupport {

// A loose picture file `name` of w x h.
inline void addPicture(const std::string& name, int w, int h) {
    eng::AssetCatalog::getInstance().addPicture(name, w, h);
}

// A sheet frame `name` of w x h, on a sheet of its own.
inline void addFrame(const std::string& name, int w, int h) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    eng::Ptr<eng::Texture> sheet = eng::Texture::create("sheet/" + name, {fw, fh});
    eng::SpriteFrameCache::getInstance().addSpriteFrame(
        eng::SpriteFrame::create(name, sheet->getName(), sheet, {0, 0, fw, fh}, false, {}, {fw, fh}), name);
}

} // namespace testsupport
