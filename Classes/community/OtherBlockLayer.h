// The profile screen's touch backdrop: it swallows the touches that begin in the upper part of the
// screen (640 x 600 above the centre line), so that only the screen's buttons act there, and lets
// the others through to the profile's scroll view and log table.
#pragma once
#include "eng/Scene.h"
#include "eng/Touch.h"

class OtherBlockLayer : public eng::Layer {
  public:
    static constexpr int kTouchPriority = -142;

    static eng::Ptr<OtherBlockLayer> create();

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch& touch) override;
    const char* kindName() const override { return "OtherBlockLayer"; }

  private:
    OtherBlockLayer() = default;
};
