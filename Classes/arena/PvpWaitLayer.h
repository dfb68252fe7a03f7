// The arena lobby: a hub screen. Holds only what the hub needs until its own screen is built.
#pragma once
#include "hub/QVMainLayers.h"

class PvpWaitLayer : public QVMainLayers {
  public:
    static eng::Ptr<PvpWaitLayer> create();
    const char* kindName() const override { return "PvpWaitLayer"; }

  private:
    bool init() override;
};
