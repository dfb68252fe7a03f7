// The guild raid point shop's goods popup: the shops' goods popup with the raid's departures: the
// trade form carries "l", an ended event is told with a plain OK, a failed system check closes
// the popup without a message, and an unknown result leaves it open.
#pragma once
#include "shared/ShopGoods.h"

class GuildBossGoods : public ShopGoods {
  public:
    static constexpr const char* kMsgEnded = "\n\nすでにイベントが\n終了しています。";

    // Added by the shop to `hub` at depth 120 with tag 10.
    static eng::Ptr<GuildBossGoods> create(MainScene* hub, QVItemD* goods);
    const char* kindName() const override { return "GuildBossGoods"; }

  protected:
    bool compRequest(QVReply& reply) override;

  private:
    GuildBossGoods() = default;
};
