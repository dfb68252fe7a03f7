/*
 * Loads the three goods lists with one request and shows one of them at a time. The first entry
 * adds the tab buttons and posts the request; its reply fills the lists and opens the special tab.
 * Every change of tab goes through goTab, which builds a new page from the stored list and slides
 * it in. Leaving drops the lists.
 */
#include "guild/GuildTrade.h"

#include "core/QV.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "guild/GuildTlist.h"
#include "hub/MainScene.h"

namespace {

// In the order of the buttons from left to right: button 0 opens kind 2. goTab reads the same
// table to disable the button of the tab shown, so both orders must agree.
constexpr int kTabKinds[] = {2, 1, 4}; // special, collection, equipment

} // namespace

eng::Ptr<GuildTrade> GuildTrade::create() {
    eng::Ptr<GuildTrade> layer(new GuildTrade());
    return layer->init() ? layer : nullptr;
}

void GuildTrade::onEnter() {
    const bool first = buttons_.empty();
    QVGuildLayers::onEnter();
    if (!first || !guildLayer.get() || !getGuild() || !hub()) return;
    buttons_ = addTabs(this,
                       {{"gldx.120.png", "gldx.120_o.png", -213},
                        {"gldx.121.png", "gldx.121_o.png", 0},
                        {"gldx.122.png", "gldx.122_o.png", 213}},
                       320, [this](int k) { goTab(kTabKinds[k]); });
    QVGuildLayers::post(this, hub(), QVRequest("%s/guildex/trade"), &GuildTrade::compRequest);
}

void GuildTrade::onExit() {
    specialList.reset();
    collectionList.reset();
    equipmentList.reset();
    QVGuildLayers::onExit();
}

bool GuildTrade::compRequest(QVReply& reply) {
    if (reply.is("OK")) return true;
    if (!reply.is("TRADE_OK")) return false;
    // The lists must be set before goItemS, because the page copies its list when it is created.
    setItem(reply["is"], 2);
    setItem(reply["ic"], 1);
    setItem(reply["ie"], 4);
    goItemS();
    return true;
}

void GuildTrade::setItem(const eng::JsonValue& array, int kind) {
    std::optional<List>* target = kind == 2   ? &specialList
                                  : kind == 1 ? &collectionList
                                  : kind == 4 ? &equipmentList
                                              : nullptr;
    if (!target) return;
    // Reset first, so a missing array leaves no list at all, which the page shows as its empty
    // text.
    target->reset();
    if (array.isMissing()) return;
    List list;
    for (size_t k = 0; k < array.size(); ++k)
        if (eng::Ptr<QVItemD> goods = QVItemD::create(array[k])) list.push_back(goods);
    *target = std::move(list);
}

void GuildTrade::goItemS() {
    goTab(2);
}
void GuildTrade::goItemC() {
    goTab(1);
}
void GuildTrade::goItemE() {
    goTab(4);
}

void GuildTrade::goTab(int kind) {
    if (currentTab == kind) return;
    currentTab = kind;
    QVSM::playEffect("SE009.caf");
    for (size_t k = 0; k < buttons_.size(); ++k)
        if (buttons_[k]) buttons_[k]->setEnable(kTabKinds[k] != kind);
    const std::optional<List>& list = kind == 2 ? specialList : kind == 1 ? collectionList : equipmentList;
    if (eng::Ptr<GuildTlist> page = GuildTlist::create(hub(), list)) changeLayer(page.get());
}

void GuildTrade::changeLayer(eng::Node* layer) {
    slidePage(this, layer);
}
