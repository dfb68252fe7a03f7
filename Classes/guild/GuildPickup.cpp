#include "guild/GuildPickup.h"

#include "core/QV.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "eng/CompositeActions.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "guild/GuildList.h"
#include "guild/GuildMake.h"
#include "hub/MainScene.h"

namespace {

constexpr float kTurn = 0.1f;

struct Tab {
    const char* frame;
    const char* pressed;
    float x;
};
constexpr Tab kTabs[] = {
    {"gld.029.png", "gld.029_o.png", -213},
    {"gld.030.png", "gld.030_o.png", 0},
    {"gld.031.png", "gld.031_o.png", 213},
};

GuildPickup::List rowsOf(const eng::JsonValue& array) {
    GuildPickup::List rows;
    for (size_t k = 0; k < array.size(); ++k)
        if (eng::Ptr<QVGlist> row = QVGlist::create(array[k])) rows.push_back(row);
    return rows;
}

} // namespace

eng::Ptr<GuildPickup> GuildPickup::create() {
    eng::Ptr<GuildPickup> layer(new GuildPickup());
    return layer->init() ? layer : nullptr;
}

void GuildPickup::onEnter() {
    const bool first = !buttons_[0];
    QVGuildLayers::onEnter();
    if (!first || !hub()) return;
    void (GuildPickup::*actions[])() = {&GuildPickup::goGood, &GuildPickup::goOffer, &GuildPickup::goMake};
    for (size_t k = 0; k < 3; ++k) {
        auto action = actions[k];
        buttons_[k] = SpriteMenuAtlas::create(kTabs[k].frame, kTabs[k].pressed, [this, action](eng::Node*) { (this->*action)(); });
        if (!buttons_[k]) continue;
        buttons_[k]->setPosition(QV::cpT(kTabs[k].x, 322));
        addChild(buttons_[k].get(), kTabDepth);
    }
    eng::WeakPtr<GuildPickup> self(this);
    QVHttp::request(hub(), QVRequest("%s/guild/pickup"), [self](QVReply& reply) {
        GuildPickup* me = self.get();
        return me ? me->compRequest(reply) : true;
    });
}

void GuildPickup::onExit() {
    goodList.clear();
    offerList.clear();
    QVGuildLayers::onExit();
}

void GuildPickup::setGood(const eng::JsonValue& array) {
    if (array.isArray() && array.size() > 0) goodList = rowsOf(array);
}

void GuildPickup::setOffer(const eng::JsonValue& array) {
    if (array.isArray() && array.size() > 0) offerList = rowsOf(array);
}

bool GuildPickup::compRequest(QVReply& reply) {
    if (!reply.is("PICKUP_OK")) return false;
    setGood(reply["gld"]);
    setOffer(reply["lst"]);
    showTab(1, false);
    return true;
}

void GuildPickup::showTab(int which, bool turn) {
    tab = which;
    for (int k = 0; k < 3; ++k)
        if (buttons_[k]) buttons_[k]->setEnable(k + 1 != which);
    eng::Ptr<eng::Node> page;
    if (which == 1) page = GuildList::create(this, goodList);
    else if (which == 2) page = GuildList::create(this, offerList);
    else page = GuildMake::create(this);
    if (!page) return;
    if (turn) changeLayer(page.get());
    else addChild(page.get(), kPageTag, kPageTag);
}

void GuildPickup::goGood() {
    if (isBusy(hub()) || tab == 1) return;
    QVSM::playEffect("SE009.caf");
    showTab(1, true);
}

void GuildPickup::goOffer() {
    if (isBusy(hub()) || tab == 2) return;
    QVSM::playEffect("SE009.caf");
    showTab(2, true);
}

void GuildPickup::goMake() {
    if (isBusy(hub()) || tab == 3) return;
    QVSM::playEffect("SE009.caf");
    showTab(3, true);
}

void GuildPickup::changeLayer(eng::Node* page) {
    if (!page) return;
    if (eng::Node* old = getChildByTag(kPageTag)) {
        reorderChild(old, kLeavingPageTag);
        old->setTag(kLeavingPageTag);
        old->runAction(eng::Sequence::create({eng::OrbitTurn::create(kTurn, 0, 90), eng::RemoveSelf::create()}).get());
    }
    addChild(page, kPageTag, kPageTag);
    page->runAction(
        eng::Sequence::create({eng::OrbitTurn::create(kTurn, -90, 0), eng::OrbitTurn::create(kTurn, -90, 90)}).get());
}
