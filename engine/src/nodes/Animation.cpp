/*
 * Builds frame lists for animations, from frame names in the cache or by cutting a texture into
 * equal cells. The factories that gather frames return null instead of an empty animation, while
 * plain create starts empty.
 */
#include "eng/Animation.h"

#include <algorithm>

#include "eng/AssetCatalog.h"
#include "eng/SpriteFrameCache.h"

namespace eng {

Ptr<Animation> Animation::create(float delayPerUnit) {
    Ptr<Animation> a = makeRef<Animation>();
    a->setDelayPerUnit(delayPerUnit);
    return a;
}

Ptr<Animation> Animation::createWithSpriteFrameNames(const std::vector<std::string>& names,
                                                     float delayPerUnit) {
    Ptr<Animation> a = create(delayPerUnit);
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    // A null from the cache is skipped by addSpriteFrame.
    for (const std::string& name : names) a->addSpriteFrame(cache.getSpriteFrame(name));
    return a->frames_.empty() ? nullptr : a;
}

Ptr<Animation> Animation::createWithCells(Texture* texture, Size cell, int count, float delayPerUnit) {
    // Written as !(side >= 1) so that a NaN side is refused too.
    if (!texture || !(cell.width >= 1) || !(cell.height >= 1) || count < 0) return nullptr;
    Size px = texture->getPixelSize();
    // Whole cells only. Picture sides stay below 2^31 pixels, so the quotients fit in a long.
    long columns = static_cast<long>(px.width / cell.width),
         rows = static_cast<long>(px.height / cell.height);
    long fit = columns * rows;
    if (fit <= 0) return nullptr;
    // A count of 0 means every cell that fits: a 100 by 64 texture in cells of 32 by 32 has 3
    // columns and 2 rows, so 0 gives 6 and 4 gives 4, unless kMaxCells is lower.
    long n = std::min<long>(count == 0 ? fit : std::min<long>(count, fit), kMaxCells);
    Ptr<Animation> a = create(delayPerUnit);
    a->frames_.reserve(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        Rect r(static_cast<float>(i % columns) * cell.width, static_cast<float>(i / columns) * cell.height,
               cell.width, cell.height);
        a->frames_.push_back(SpriteFrame::create(texture, r));
    }
    return a;
}

Ptr<Animation> Animation::createWithCells(std::string_view file, Size cell, int count, float delayPerUnit) {
    Ptr<Texture> tex = AssetCatalog::getInstance().getTexture(file);
    return createWithCells(tex.get(), cell, count, delayPerUnit);
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) frames_.emplace_back(frame);
}

} // namespace eng
