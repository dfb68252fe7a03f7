/*
 * Creates the goods popup with a large request overlay, a weak link to the hub and its own hold on
 * the goods, or returns null if init fails.
 */
#include "guild/GuildGoods.h"

#include "hub/MainScene.h"

eng::Ptr<GuildGoods> GuildGoods::create(MainScene* hub, QVItemD* goods) {
    eng::Ptr<GuildGoods> popup(new GuildGoods());
    if (!popup->init()) return nullptr;
    popup->options_.dispOverlay = QVRequest::Overlay::Large;
    popup->hubScene = eng::WeakPtr<MainScene>(hub);
    popup->goods = eng::Ptr<QVItemD>(goods);
    return popup;
}
