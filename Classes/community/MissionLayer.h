// The missions: a hub screen. Holds only what the hub needs until its own screen is built.
#pragma once
#include "hub/QVMainLayers.h"

class MissionLayer : public QVMainLayers {
  public:
    static eng::Ptr<MissionLayer> create();
    const char* kindName() const override { return "MissionLayer"; }

  private:
    bool init() override;
};
