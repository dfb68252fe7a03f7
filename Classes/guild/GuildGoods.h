// The guild trade shop's goods popup: the shops' goods popup, its costs asked for under the
// large loading overlay.
#pragma once
#include "shared/ShopGoods.h"

class GuildGoods : public ShopGoods {
  public:
    // Added by the opener to `hub` at depth 120.
    static eng::Ptr<GuildGoods> create(MainScene* hub, QVItemD* goods);
    const char* kindName() const override { return "GuildGoods"; }

  private:
    GuildGoods() = default;
};
