// The guild: a hub screen. Holds only what the hub needs until its own screen is built.
#pragma once
#include "hub/QVMainLayers.h"

class GuildLayer : public QVMainLayers {
  public:
    static eng::Ptr<GuildLayer> create();
    const char* kindName() const override { return "GuildLayer"; }

  private:
    bool init() override;
};
