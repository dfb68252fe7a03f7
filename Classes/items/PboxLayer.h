// The present box: a hub screen. Holds only what the hub needs until its own screen is built.
#pragma once
#include "hub/QVMainLayers.h"

class PboxLayer : public QVMainLayers {
  public:
    static eng::Ptr<PboxLayer> create();
    const char* kindName() const override { return "PboxLayer"; }

  private:
    bool init() override;
};
