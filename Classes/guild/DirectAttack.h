// The short presentation of a blow on a base without standing guards: the base squashed by a
// slash and two flashes, the damage number, then the detail goes on (endAttack) once, at 2.85 s.
// It swallows every touch meanwhile.
#pragma once
#include "eng/Scene.h"
#include "eng/Touch.h"
#include "eng/Weak.h"

class GvgDetail;

class DirectAttack : public eng::Layer {
  public:
    static constexpr int kTouchPriority = -131;
    static constexpr float kSeconds = 2.85f;

    static eng::Ptr<DirectAttack> create(GvgDetail* detail, int damage);

    void goSound1();
    void goSound2();
    void goFinish();

    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch&) override { return true; }
    const char* kindName() const override { return "DirectAttack"; }

  private:
    DirectAttack() = default;
    void build();

    eng::WeakPtr<GvgDetail> detail_;
    int damage_ = 0;
    bool finished_ = false;
    eng::Ptr<eng::Node> black_;
};
