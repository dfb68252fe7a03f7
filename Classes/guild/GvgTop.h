// The guild war's top screen, shown first by a guild screen started in war mode.
// Holds only what the guild screen needs until its own screen is built.
#pragma once
#include "guild/QVGuildLayers.h"

class GvgTop : public QVGuildLayers {
  public:
    static eng::Ptr<GvgTop> create();
    const char* kindName() const override { return "GvgTop"; }

  private:
    GvgTop() = default;
};
