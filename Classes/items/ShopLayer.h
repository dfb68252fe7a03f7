// The shop: a hub screen. Holds only what the hub needs until its own screen is built.
#pragma once
#include "hub/QVMainLayers.h"

class ShopLayer : public QVMainLayers {
  public:
    static eng::Ptr<ShopLayer> create();
    const char* kindName() const override { return "ShopLayer"; }

  private:
    bool init() override;
};
