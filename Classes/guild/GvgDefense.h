// The guild-war defence: a hub screen. Holds only what the hub needs until its own screen is built.
#pragma once
#include "hub/QVMainLayers.h"

class GvgDefense : public QVMainLayers {
  public:
    static eng::Ptr<GvgDefense> create();
    const char* kindName() const override { return "GvgDefense"; }

  private:
    bool init() override;
};
