// The guild raid's top screen, behind the menu cell "攻略戦".
// Holds only what the guild screen needs until its own screen is built.
#pragma once
#include "guild/QVGuildLayers.h"

class GBossTopLayer : public QVGuildLayers {
  public:
    static eng::Ptr<GBossTopLayer> create();
    const char* kindName() const override { return "GBossTopLayer"; }

  private:
    GBossTopLayer() = default;
};
