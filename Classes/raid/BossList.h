// The brawl-raid boss list: a hub screen (id 31). Holds only what the raid hub needs until its own
// screen is built.
#pragma once
#include "hub/QVMainLayers.h"

class BossList : public QVMainLayers {
  public:
    static eng::Ptr<BossList> create();
    const char* kindName() const override { return "BossList"; }

  private:
    bool init() override;
};
