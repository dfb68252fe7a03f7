/*
 * Runs a button on a single picture, showing the pressed and disabled states by darkening its
 * colour. The create functions pass through make, which takes either a plain callback or one with
 * a data pointer, and fire starts whichever is set as an action on the button. Every look is
 * derived from baseColor_, so repeated presses never darken it further.
 */
#include "core/SpriteMenu_v3.h"

#include <cmath>

#include "eng/InstantActions.h"

// Common path of the create functions: `atlas` chooses between a sheet frame and a picture file,
// and a name that cannot be shown gives null.
eng::Ptr<SpriteMenu_v3> SpriteMenu_v3::make(std::string_view name, bool atlas, Callback callback,
                                            DataCallback dataCallback, void* data) {
    eng::Ptr<SpriteMenu_v3> b(new SpriteMenu_v3());
    if (!b->init()) return nullptr;
    bool shown = atlas ? b->setSpriteFrame(name) : b->setTexture(name);
    if (!shown) return nullptr;
    b->callback_ = std::move(callback);
    b->dataCallback_ = std::move(dataCallback);
    b->data_ = data;
    return b;
}

eng::Ptr<SpriteMenu_v3> SpriteMenu_v3::create(std::string_view file, Callback callback) {
    return make(file, false, std::move(callback), nullptr, nullptr);
}

eng::Ptr<SpriteMenu_v3> SpriteMenu_v3::create(std::string_view file, DataCallback callback, void* data) {
    return make(file, false, nullptr, std::move(callback), data);
}

eng::Ptr<SpriteMenu_v3> SpriteMenu_v3::createOrBlank(std::string_view file, eng::Size fallback,
                                                     Callback callback) {
    // Passes a copy of the callback, as the blank button below still needs the original.
    if (eng::Ptr<SpriteMenu_v3> b = make(file, false, callback, nullptr, nullptr)) return b;
    eng::Ptr<SpriteMenu_v3> b(new SpriteMenu_v3());
    if (!b->init()) return nullptr;
    // With no picture to take a size from, the fallback gives computeRect its touch area.
    b->setContentSize(fallback);
    b->callback_ = std::move(callback);
    return b;
}

eng::Ptr<SpriteMenu_v3> SpriteMenu_v3::createAtlas(std::string_view frame, Callback callback) {
    return make(frame, true, std::move(callback), nullptr, nullptr);
}

eng::Ptr<SpriteMenu_v3> SpriteMenu_v3::createAtlas(std::string_view frame, DataCallback callback,
                                                   void* data) {
    return make(frame, true, nullptr, std::move(callback), data);
}

void SpriteMenu_v3::setBaseColor(eng::Color3B color) {
    baseColor_ = color;
    // A button held down keeps its present colour; the new base shows when showNormal runs.
    if (!isPressed()) showEnabled(isEnabled());
}

eng::Color3B SpriteMenu_v3::darkened(eng::Color3B c) {
    // The product is worked out as int, so it cannot overflow a byte: 255 gives 200 and 128 gives
    // 100.
    auto dim = [](uint8_t v) { return static_cast<uint8_t>(v * 200 / 255); };
    return {dim(c.r), dim(c.g), dim(c.b)};
}

eng::Rect SpriteMenu_v3::computeRect() const {
    // There is no parent-space mode here: the centre goes through the parent each time, and the
    // size includes the button's scale.
    return centredRect(positionThrough(realParent()), scaledSize());
}

void SpriteMenu_v3::fire() {
    if (callback_) queue(callback_);
    if (dataCallback_) {
        DataCallback fn = dataCallback_;
        // data_ is handed on as it is and never freed here, so what it points to must live until
        // the action has run.
        runAction(eng::CallFuncND::create(fn, data_));
    }
}

void SpriteMenu_v3::showPressed() {
    setColor(darkened(baseColor_));
}

// A disabled button keeps its darkening after a release.
void SpriteMenu_v3::showNormal() {
    setColor(isEnabled() ? baseColor_ : darkened(baseColor_));
}

void SpriteMenu_v3::showEnabled(bool enabled) {
    setColor(enabled ? baseColor_ : darkened(baseColor_));
}

bool SpriteMenu_v3::movedOut(eng::Vec2 p) const {
    // Each axis is checked on its own and exactly kSlop is still within, so a diagonal drag may
    // reach about 1.4 times kSlop.
    return std::fabs(p.x - touchDownPoint_.x) > kSlop || std::fabs(p.y - touchDownPoint_.y) > kSlop;
}

bool SpriteMenu_v3::releaseFires(eng::Vec2 p) const {
    // Tests the rectangle as last computed; it is not refreshed here for a button that has moved
    // since.
    return rect_.contains(p);
}
