// The raid hub: a hub screen. Holds only what the hub needs until its own screen is built.
#pragma once
#include "hub/QVMainLayers.h"

class EnemyMain : public QVMainLayers {
  public:
    static eng::Ptr<EnemyMain> create();
    const char* kindName() const override { return "EnemyMain"; }

  private:
    bool init() override;
};
