// The friend list: a hub screen. Holds only what the hub needs until its own screen is built.
#pragma once
#include "hub/QVMainLayers.h"

class FriendLayer : public QVMainLayers {
  public:
    static eng::Ptr<FriendLayer> create();
    const char* kindName() const override { return "FriendLayer"; }

  private:
    bool init() override;
};
