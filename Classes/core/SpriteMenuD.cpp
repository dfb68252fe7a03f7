/*
 * Shows one of two named pictures and reports a release to a delegate. create settles whether the
 * names mean files or sheet frames, and every later change of picture follows that choice through
 * setMyTexture. The hit rectangle sits in parent space until innerPosition moves it to world
 * space.
 */
#include "core/SpriteMenuD.h"

#include "eng/AssetCatalog.h"

eng::Ptr<SpriteMenuD> SpriteMenuD::create(std::string_view normal, std::string_view pressed,
                                          SpriteMenuDelegate* delegate, int priority) {
    eng::Ptr<SpriteMenuD> b(new SpriteMenuD());
    if (!b->init()) return nullptr;
    // Only the normal name is tried, and it decides for both: a pressed name of the other kind
    // would be looked up in the wrong place.
    if (eng::AssetCatalog::getInstance().hasPicture(normal)) {
        b->setTexture(normal);
    } else if (b->setSpriteFrame(normal)) {
        b->frameMode_ = true;
    } else {
        return nullptr;
    }
    b->normal_ = normal;
    b->pressed_ = pressed;
    b->delegate_ = delegate;
    b->touchPriority_ = priority;
    return b;
}

// The animation that ends with this step has set the look already.
void SpriteMenuD::setEnableTrue() {
    setEnabledFlag(true);
}

void SpriteMenuD::setTextureName(std::string_view normal, std::string_view pressed) {
    normal_ = normal;
    pressed_ = pressed;
    setMyTexture(isEnabled() ? normal_ : pressed_);
}

void SpriteMenuD::setMyTexture(std::string_view name) {
    if (frameMode_)
        setSpriteFrame(name);
    else
        setTexture(name);
}

void SpriteMenuD::innerPosition(eng::Node* through) {
    // Nothing here clears this flag again, so later calls of computeRect go through the real
    // parent, whatever node was given now.
    worldRect_ = true;
    rect_ = centredRect(positionThrough(through), getContentSize());
}

void SpriteMenuD::innerPosition() {
    innerPosition(realParent());
}

eng::Rect SpriteMenuD::computeRect() const {
    eng::Vec2 centre = worldRect_ ? positionThrough(realParent()) : getPosition();
    return centredRect(centre, getContentSize());
}

void SpriteMenuD::fire() {
    // Nothing is queued, unlike in SpriteMenu: the delegate runs inside this call, while the
    // release is still being handled.
    if (delegate_) delegate_->menuSelected(this, getTag());
}

void SpriteMenuD::showPressed() {
    setMyTexture(pressed_);
}

void SpriteMenuD::showNormal() {
    setMyTexture(normal_);
}
