// The player's my page: a hub screen. Holds only what the hub needs until its own screen is built.
#pragma once
#include "hub/QVMainLayers.h"

class MypageLayer : public QVMainLayers {
  public:
    static eng::Ptr<MypageLayer> create();
    const char* kindName() const override { return "MypageLayer"; }

  private:
    bool init() override;
};
