/*
 * Runs the search screen's three tabs: two guild lists that arrive in one reply, and the founding
 * page. The first entry adds the buttons and posts the request; compRequest then fills both lists
 * and places the first page without animation. Later taps go through goGood, goOffer or goMake to
 * showTab, which creates the page and hands it to changeLayer. The page on show is the child
 * tagged kPageTag, and changeLayer relies on that to find what to turn away.
 */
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
    const bool first = buttons_.empty();
    QVGuildLayers::onEnter();
    if (!first || !hub()) return;
    buttons_ = addTabs(this,
                       {{"gld.029.png", "gld.029_o.png", -213},
                        {"gld.030.png", "gld.030_o.png", 0},
                        {"gld.031.png", "gld.031_o.png", 213}},
                       322, [this](int k) {
                           // Buttons are numbered from 0 but tabs from 1, because tab 0 means that
                           // nothing is shown yet.
                           if (k == 0) goGood();
                           if (k == 1) goOffer();
                           if (k == 2) goMake();
                       });
    QVGuildLayers::post(this, hub(), QVRequest("%s/guild/pickup"), &GuildPickup::compRequest);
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
    // No page is up yet, so the first one is added without a turn.
    showTab(1, false);
    return true;
}

void GuildPickup::showTab(int which, bool turn) {
    tab = which;
    for (size_t k = 0; k < buttons_.size(); ++k)
        if (buttons_[k]) buttons_[k]->setEnable(static_cast<int>(k) + 1 != which);
    eng::Ptr<eng::Node> page;
    if (which == 1)
        page = GuildList::create(this, goodList);
    else if (which == 2)
        page = GuildList::create(this, offerList);
    else
        page = GuildMake::create(this);
    if (!page) return;
    if (turn)
        changeLayer(page.get());
    else
        addChild(page.get(), kPageTag, kPageTag);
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

// Turns the old page away and the new one in, for about 0.2 seconds in all.
void GuildPickup::changeLayer(eng::Node* page) {
    if (!page) return;
    if (eng::Node* old = getChildByTag(kPageTag)) {
        reorderChild(old, kLeavingPageTag);
        // Retagged before the new page is added, so that a lookup of kPageTag finds the new page
        // while the old one is still turning.
        old->setTag(kLeavingPageTag);
        old->runAction(
            eng::Sequence::create({eng::OrbitTurn::create(kTurn, 0, 90), eng::RemoveSelf::create()}));
    }
    addChild(page, kPageTag, kPageTag);
    // The first step has no sweep: it holds the page edge-on at -90 degrees while the old one
    // turns away. The second swings it from -90 to 0.
    page->runAction(eng::Sequence::create(
        {eng::OrbitTurn::create(kTurn, -90, 0), eng::OrbitTurn::create(kTurn, -90, 90)}));
}
