// The footprint list: opened above the hub, whose screen stays. Holds only what the hub needs until its own
// screen is built.
#pragma once
#include "hub/QVMainLayers.h"

class FootLayer : public QVMainLayers {
  public:
    static eng::Ptr<FootLayer> create();
    const char* kindName() const override { return "FootLayer"; }

  private:
    bool init() override;
};
