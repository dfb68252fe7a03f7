/*
 * Shows the records of a shared wardrobe list as a grid of icons, or a message when there are
 * none. The grid asks this class for the count, the icon at an index and the reaction to a tap,
 * and all three read the list as it is at that moment. The sprite sheet is loaded in create and
 * given back in onExit. Tab 0 neither builds nor refreshes a grid.
 */
#include "items/ItemCosLayer.h"

#include <algorithm>

#include "core/QV.h"
#include "eng/SpriteFrameCache.h"

namespace {
constexpr const char* kBackground = "bok/002.png";
constexpr float kColumns = 4;
} // namespace

eng::Ptr<ItemCosLayer> ItemCosLayer::create(int tab, QVItemEArray* list) {
    eng::Ptr<ItemCosLayer> layer(new ItemCosLayer());
    if (!layer->init()) return nullptr;
    layer->tab_ = tab;
    layer->list_ = list;
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kSheet);
    return layer;
}

void ItemCosLayer::onFirstEnter() {
    if (tab_ == 0) return;
    if (tableIconMaxCount() > 0)
        showGrid(this, kBackground, kColumns);
    else
        showEmpty(kMsgEmpty);
}

void ItemCosLayer::onExit() {
    eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(kSheet);
    ItemChild::onExit();
}

void ItemCosLayer::setRefresh() {
    if (tab_ == 0) return;
    const int count = tableIconMaxCount();
    if (count > 0)
        refreshGrid(this, kBackground, kColumns, count);
    else
        showEmpty(kMsgEmpty);
}

void ItemCosLayer::removeListIndex(int serial) {
    if (!list_) return;
    auto& items = list_->items;
    // Duplicates of the serial go too. The grid is not redrawn here: ItemDetail::applyAction calls
    // setRefresh afterwards.
    items.erase(std::remove_if(items.begin(), items.end(), [&](const auto& e) { return e->x == serial; }),
                items.end());
}

int ItemCosLayer::tableIconMaxCount() {
    return list_ ? static_cast<int>(list_->size()) : 0;
}

eng::Ptr<eng::Sprite> ItemCosLayer::tableIconAtIndex(IconTable*, int index) {
    // The sign is tested before the cast, because -1 as a size_t would become a huge index.
    const QVItemE* piece = list_ && index >= 0 ? list_->at(static_cast<size_t>(index)) : nullptr;
    if (!piece) return nullptr;
    eng::Ptr<eng::Sprite> icon = eng::Sprite::create();
    if (!icon) return nullptr;
    if (eng::Ptr<eng::Sprite> frame = eng::Sprite::createWithSpriteFrameName("bok.021.png")) {
        frame->setPosition({2, 0});
        icon->addChild(frame.get(), 0);
    }
    // A piece whose mi is 0 has no beast picture to ask for and gets a stock frame.
    eng::Ptr<eng::Sprite> face =
        piece->mi != 0 ? QV::spriteMobI(piece->mi) : eng::Sprite::createWithSpriteFrameName("bok.002.png");
    if (face) {
        face->setPosition({2, 0});
        icon->addChild(face.get(), 1);
    }
    return icon;
}

void ItemCosLayer::tableIconTouched(IconTable*, int index) {
    QVItemE* piece = list_ && index >= 0 ? list_->at(static_cast<size_t>(index)) : nullptr;
    if (!piece) return;
    openDetail(piece);
}
