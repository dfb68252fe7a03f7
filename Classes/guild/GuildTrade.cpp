#include "guild/GuildTrade.h"

#include "core/QV.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "guild/GuildTlist.h"
#include "hub/MainScene.h"

namespace {

struct Tab {
    const char* frame;
    const char* pressed;
    float x;
    int kind;
};
constexpr Tab kTabs[] = {
    {"gldx.120.png", "gldx.120_o.png", -213, 2},
    {"gldx.121.png", "gldx.121_o.png", 0, 1},
    {"gldx.122.png", "gldx.122_o.png", 213, 4},
};

} // namespace

eng::Ptr<GuildTrade> GuildTrade::create() {
    eng::Ptr<GuildTrade> layer(new GuildTrade());
    return layer->init() ? layer : nullptr;
}

void GuildTrade::onEnter() {
    const bool first = !buttons_[0];
    QVGuildLayers::onEnter();
    if (!first || !guildLayer.get() || !getGuild() || !hub()) return;
    for (int k = 0; k < 3; ++k) {
        const int kind = kTabs[k].kind;
        buttons_[k] = SpriteMenuAtlas::create(kTabs[k].frame, kTabs[k].pressed, [this, kind](eng::Node*) { goTab(kind); });
        if (!buttons_[k]) continue;
        buttons_[k]->setPosition(QV::cpT(kTabs[k].x, 320));
        addChild(buttons_[k].get(), 100);
    }
    eng::WeakPtr<GuildTrade> self(this);
    QVHttp::request(hub(), QVRequest("%s/guildex/trade"), [self](QVReply& reply) {
        GuildTrade* me = self.get();
        return me ? me->compRequest(reply) : true;
    });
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
    setItem(reply["is"], 2);
    setItem(reply["ic"], 1);
    setItem(reply["ie"], 4);
    goItemS();
    return true;
}

void GuildTrade::setItem(const eng::JsonValue& array, int kind) {
    std::optional<List>* target = kind == 2 ? &specialList : kind == 1 ? &collectionList : kind == 4 ? &equipmentList : nullptr;
    if (!target) return;
    target->reset();
    if (array.isMissing()) return;
    List list;
    for (size_t k = 0; k < array.size(); ++k)
        if (eng::Ptr<QVItemD> goods = QVItemD::create(array[k])) list.push_back(goods);
    *target = std::move(list);
}

void GuildTrade::goItemS() { goTab(2); }
void GuildTrade::goItemC() { goTab(1); }
void GuildTrade::goItemE() { goTab(4); }

void GuildTrade::goTab(int kind) {
    if (currentTab == kind) return;
    currentTab = kind;
    QVSM::playEffect("SE009.caf");
    for (int k = 0; k < 3; ++k)
        if (buttons_[k]) buttons_[k]->setEnable(kTabs[k].kind != kind);
    const std::optional<List>& list = kind == 2 ? specialList : kind == 1 ? collectionList : equipmentList;
    if (eng::Ptr<GuildTlist> page = GuildTlist::create(hub(), list)) changeLayer(page.get());
}

void GuildTrade::changeLayer(eng::Node* layer) { slidePage(this, layer); }
