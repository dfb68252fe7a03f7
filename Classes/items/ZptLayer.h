// The premium-points shop: a hub screen. Holds only what the hub needs until its own screen is built:
// its id and title, and the points-update listener of the data manager while it shows.
#pragma once
#include "core/ZptUpdateDelegate.h"
#include "hub/QVMainLayers.h"

class ZptLayer : public QVMainLayers, public ZptUpdateDelegate {
  public:
    static eng::Ptr<ZptLayer> create();
    const char* kindName() const override { return "ZptLayer"; }
    void onEnter() override;
    void onExit() override;
    void zptUpdateEvent() override {}

  private:
    bool init() override;
};
