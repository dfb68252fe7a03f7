// The dialog that announces an item the player has just received (a trade, a purchase, a present,
// a prize): its picture over turning rays, its name, its rarity stars and a puff of sparkles, with
// one OK button. Callers add it at depth 290 and keep no reference; it removes itself. While on
// stage it claims every touch; OK counts only once the 0.3 s opening has ended, and only once.
#pragma once
#include <functional>

#include "core/QVItemD.h"
#include "eng/Json.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"

class GetitemView : public eng::Layer {
  public:
    static constexpr int kTouchPriority = -160;
    static constexpr int kButtonPriority = -161;

    // Called with the panel when OK is accepted, before the panel shrinks.
    using Callback = std::function<void(eng::Node*)>;

    static eng::Ptr<GetitemView> create(QVItemD* item, Callback callback = nullptr);
    template <class T>
    static eng::Ptr<GetitemView> create(QVItemD* item, T* target, void (T::*method)(eng::Node*)) {
        eng::WeakPtr<T> weak(target);
        return create(item, [weak, method](eng::Node* panel) {
            if (T* t = weak.get()) (t->*method)(panel);
        });
    }
    // Parses a reply's item object; null (and no dialog) when it is not an object.
    static eng::Ptr<GetitemView> create(const eng::JsonValue& itemObject);

    // Builds the dialog for `item`: panel, OK button, rays, icon, and when an icon could be made,
    // the name, the stars and the sparkles.
    virtual void setItem(QVItemD* item);

    QVItemD* item() const { return item_.get(); }
    eng::Sprite* panel() const { return panel_.get(); }
    bool isEnabled() const { return enabled_; }

    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch& touch) override;
    const char* kindName() const override { return "GetitemView"; }

  private:
    void setOK(eng::Node*);

    Callback callback_;
    eng::Ptr<QVItemD> item_;
    eng::Ptr<eng::Sprite> panel_;
    bool enabled_ = false;
};
