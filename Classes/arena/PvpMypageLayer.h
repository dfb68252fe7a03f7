// The arena's home screen: a hub screen. Holds only what the hub needs until its own screen is built.
#pragma once
#include "hub/QVMainLayers.h"

class PvpMypageLayer : public QVMainLayers {
  public:
    static eng::Ptr<PvpMypageLayer> create();
    const char* kindName() const override { return "PvpMypageLayer"; }

  private:
    bool init() override;
};
