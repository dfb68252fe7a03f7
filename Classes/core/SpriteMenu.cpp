/*
 * Draws a button from two textures that it holds itself, so a change of look needs no new lookup.
 * The overridden hooks supply the pictures, the hit rectangle and the queued callback. worldRect_
 * selects the space of that rectangle; innerPosition and resetPosition switch it and recompute at
 * once.
 */
#include "core/SpriteMenu.h"

#include "eng/AssetCatalog.h"

eng::Ptr<SpriteMenu> SpriteMenu::create(std::string_view normalFile, std::string_view pressedFile,
                                        Callback callback, int priority) {
    eng::Ptr<eng::Texture> normal = eng::AssetCatalog::getInstance().getTexture(normalFile);
    if (!normal) return nullptr;
    eng::Ptr<SpriteMenu> b(new SpriteMenu());
    if (!b->init()) return nullptr;
    b->normal_ = normal;
    b->pressed_ = eng::AssetCatalog::getInstance().getTexture(pressedFile);
    b->callback_ = std::move(callback);
    b->touchPriority_ = priority;
    b->setTexture(normal.get());
    return b;
}

void SpriteMenu::setImage(std::string_view normalFile, std::string_view pressedFile) {
    normal_ = eng::AssetCatalog::getInstance().getTexture(normalFile);
    pressed_ = eng::AssetCatalog::getInstance().getTexture(pressedFile);
}

void SpriteMenu::showImage(std::string_view normalFile, std::string_view pressedFile) {
    setImage(normalFile, pressedFile);
    // A disabled button shares the pressed picture, so a toggle changed while disabled shows its
    // new pressed picture; with swapImage off the normal one is drawn in either state.
    const bool pressedLook = swapImage && (isPressed() || !isEnabled());
    // A missing picture leaves the one shown (setTexture ignores null).
    setTexture(pressedLook && pressed_ ? pressed_.get() : normal_.get());
}

void SpriteMenu::innerPosition() {
    // Without a parent there is nothing to measure through, so the old rectangle and mode stay.
    if (!realParent()) return;
    // Set before the call below, because computeRect picks the space by this flag.
    worldRect_ = true;
    rect_ = computeRect();
}

void SpriteMenu::resetPosition() {
    worldRect_ = false;
    rect_ = computeRect();
}

eng::Rect SpriteMenu::computeRect() const {
    // Parent space compares a world point with a parent-space box: right only for parents at the origin.
    if (worldRect_) return centredRect(positionThrough(realParent()), getContentSize());
    // Only this branch counts the scale: a button 100 wide at scale 0.5 is 50 wide here but 100
    // wide in world mode.
    return centredRect(getPosition(), scaledSize());
}

void SpriteMenu::fire() {
    queue(callback_);
}

void SpriteMenu::showPressed() {
    if (swapImage) setTexture(pressed_.get());
}

void SpriteMenu::showNormal() {
    if (swapImage) setTexture(normal_.get());
}
