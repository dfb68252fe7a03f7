// The back (or close) button of the screens that claim every touch: "sys.007.png". Without its
// picture it still answers a touch where it stands, since such a screen has no other way out.
#pragma once
#include "core/SpriteMenuAtlas.h"

class BackButton {
  public:
    static constexpr eng::Size kSize{140, 70}; // the picture's size: the hit size without it

    static eng::Ptr<SpriteMenuAtlas> create(PictureButton::Callback callback, int priority);
    template <class T>
    static eng::Ptr<SpriteMenuAtlas> create(T* target, void (T::*method)(eng::Node*), int priority) {
        return create(PictureButton::bind(target, method), priority);
    }
};
