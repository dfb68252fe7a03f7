// Picture button of one picture, darkened while pressed or disabled. It forgives small finger
// movement (40 points either way from the touch-down) but fires only on a release inside.
#pragma once
#include <functional>
#include <string_view>

#include "core/PictureButton.h"
#include "eng/Types.h"

class SpriteMenu_v3 : public PictureButton {
  public:
    using DataCallback = std::function<void(eng::Node*, void*)>;
    template <class T> static DataCallback bindData(T* target, void (T::*method)(eng::Node*, void*)) {
        if (!target || !method) return nullptr;
        eng::WeakPtr<T> weak(target);
        return [weak, method](eng::Node* button, void* data) {
            if (T* t = weak.get()) (t->*method)(button, data);
        };
    }

    // A loose picture file; null when it is missing.
    static eng::Ptr<SpriteMenu_v3> create(std::string_view file, Callback callback);
    // The same with a callback that also gets `data` (not owned, passed along untouched).
    static eng::Ptr<SpriteMenu_v3> create(std::string_view file, DataCallback callback, void* data);
    // Never null: when the picture is missing, an empty button of `fallback` size still takes
    // its touches where it stands (a menu must stay usable without its art).
    static eng::Ptr<SpriteMenu_v3> createOrBlank(std::string_view file, eng::Size fallback,
                                                 Callback callback);
    template <class T>
    static eng::Ptr<SpriteMenu_v3> createOrBlank(std::string_view file, eng::Size fallback, T* target,
                                                 void (T::*method)(eng::Node*)) {
        return createOrBlank(file, fallback, bind(target, method));
    }
    // A sheet frame; null when it is missing.
    static eng::Ptr<SpriteMenu_v3> createAtlas(std::string_view frame, Callback callback);
    static eng::Ptr<SpriteMenu_v3> createAtlas(std::string_view frame, DataCallback callback, void* data);
    template <class T>
    static eng::Ptr<SpriteMenu_v3> create(std::string_view file, T* target, void (T::*method)(eng::Node*)) {
        return create(file, bind(target, method));
    }
    template <class T>
    static eng::Ptr<SpriteMenu_v3> create(std::string_view file, T* target,
                                          void (T::*method)(eng::Node*, void*), void* data) {
        return create(file, bindData(target, method), data);
    }
    template <class T>
    static eng::Ptr<SpriteMenu_v3> createAtlas(std::string_view frame, T* target,
                                               void (T::*method)(eng::Node*)) {
        return createAtlas(frame, bind(target, method));
    }
    template <class T>
    static eng::Ptr<SpriteMenu_v3> createAtlas(std::string_view frame, T* target,
                                               void (T::*method)(eng::Node*, void*), void* data) {
        return createAtlas(frame, bindData(target, method), data);
    }

    // The untinted colour (white by default); applied at once unless pressed or disabled.
    void setBaseColor(eng::Color3B color);
    eng::Color3B getBaseColor() const { return baseColor_; }
    // 200/255 of each channel of `c`, in whole numbers: the pressed and disabled tint.
    static eng::Color3B darkened(eng::Color3B c);
    void* getData() const { return data_; }

    // Finger travel from the touch-down (points, either axis) beyond which the press is lost.
    static constexpr float kSlop = 40;

    const char* kindName() const override { return "SpriteMenu_v3"; }

  protected:
    eng::Rect computeRect() const override;
    void fire() override;
    void showPressed() override;
    void showNormal() override;
    void showEnabled(bool enabled) override;
    bool movedOut(eng::Vec2 p) const override;
    bool releaseFires(eng::Vec2 p) const override;

  private:
    static eng::Ptr<SpriteMenu_v3> make(std::string_view name, bool atlas, Callback callback,
                                        DataCallback dataCallback, void* data);
    Callback callback_;
    DataCallback dataCallback_;
    void* data_ = nullptr;
    eng::Color3B baseColor_ = eng::colors::kWhite;
};
