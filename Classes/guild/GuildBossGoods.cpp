/*
 * Configures the shared ShopGoods popup through its options and handles one extra server result
 * before the base class sees the reply.
 */
#include "guild/GuildBossGoods.h"

#include "core/QVReply.h"
#include "hub/MainScene.h"

eng::Ptr<GuildBossGoods> GuildBossGoods::create(MainScene* hub, QVItemD* goods) {
    eng::Ptr<GuildBossGoods> popup(new GuildBossGoods());
    if (!popup->init()) return nullptr;
    popup->options_.dispOverlay = QVRequest::Overlay::Large;
    popup->options_.tradeFields = "&l=1";
    popup->options_.failedCheckCloses = true;
    popup->options_.staysOnMismatch = true;
    popup->options_.depths = {.name = 10,
                              .frame = 11,
                              .rays = 12,
                              .icon = 13,
                              .stars = 14,
                              .plate = 15,
                              .badge = 17,
                              .skill = 18,
                              .trade = 31};
    // The hub is held weakly but the item strongly, so the item outlives the shop's list, which
    // onExit clears before it removes the popup.
    popup->hubScene = eng::WeakPtr<MainScene>(hub);
    popup->goods = eng::Ptr<QVItemD>(goods);
    return popup;
}

bool GuildBossGoods::compRequest(QVReply& reply) {
    // Caught here first; every other result goes to ShopGoods.
    if (reply.is("END_EVENT")) {
        reply.alert(kMsgEnded);
        return true;
    }
    return ShopGoods::compRequest(reply);
}
