// The item box: a hub screen. Holds only what the hub needs until its own screen is built.
#pragma once
#include "hub/QVMainLayers.h"

class ItemLayer : public QVMainLayers {
  public:
    static eng::Ptr<ItemLayer> create();
    const char* kindName() const override { return "ItemLayer"; }

  private:
    bool init() override;
};
