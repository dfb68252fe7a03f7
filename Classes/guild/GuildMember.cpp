/*
 * Loads the guild's member records once and shows them through four tabs. The first entry adds the
 * tab buttons and posts the request; the reply fills the shared list and opens the tab of all
 * members. Each tab change builds a new page that filters that list for itself, so the list must
 * be filled before showTab runs.
 */
#include "guild/GuildMember.h"

#include "core/QV.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "guild/GuildMemberList.h"
#include "hub/MainScene.h"

eng::Ptr<GuildMember> GuildMember::create() {
    eng::Ptr<GuildMember> layer(new GuildMember());
    return layer->init() ? layer : nullptr;
}

// Answers with the hub instead of the node this layer was added to, so code walking up the parents
// skips whatever lies between.
eng::Node* GuildMember::getParent() const {
    return hub();
}

void GuildMember::onEnter() {
    const bool first = buttons_.empty();
    QVGuildLayers::onEnter();
    if (!first || !hub()) return;
    buttons_ = addTabs(this,
                       {{"gld.014.png", "gld.014_o.png", -240},
                        {"gld.015.png", "gld.015_o.png", -80},
                        {"gld.016.png", "gld.016_o.png", 80},
                        {"gld.017.png", "gld.017_o.png", 240}},
                       322, [this](int k) { goTab(k); });
    QVGuildLayers::post(this, hub(), QVRequest("%s/guild/memb"), &GuildMember::compRequest);
}

void GuildMember::onExit() {
    members.clear();
    QVGuildLayers::onExit();
}

bool GuildMember::compRequest(QVReply& reply) {
    if (!reply.is("MEMB_OK")) return false;
    setMemb(reply["lst"]);
    showTab(kAll);
    return true;
}

void GuildMember::setMemb(const eng::JsonValue& array) {
    members.clear();
    for (size_t k = 0; k < array.size(); ++k)
        if (eng::Ptr<QVGuildMemb> row = QVGuildMemb::create(array[k])) members.push_back(row);
}

void GuildMember::refreshMemb(const eng::JsonValue& array) {
    if (!array.isArray()) return;
    setMemb(array);
    // Before the first reply tab is still kNoTab, so only the list is replaced. Calling showTab
    // directly also passes by goTab's same-tab test, which would otherwise stop the redraw.
    if (tab != kNoTab) showTab(tab);
}

void GuildMember::goMembA() {
    goTab(kAll);
}
void GuildMember::goMembM() {
    goTab(kMembers);
}
void GuildMember::goMembB() {
    goTab(kApprentices);
}
void GuildMember::goMembR() {
    goTab(kApplicants);
}

void GuildMember::goTab(int which) {
    if (tab == which) return;
    QVSM::playEffect("SE009.caf");
    showTab(which);
}

void GuildMember::showTab(int which) {
    tab = which;
    // Button indexes equal the tab constants, so tab 2 disables button 2 and enables the others.
    for (size_t k = 0; k < buttons_.size(); ++k)
        if (buttons_[k]) buttons_[k]->setEnable(static_cast<int>(k) != which);
    if (eng::Ptr<GuildMemberList> page = GuildMemberList::create(this, which)) changeLayer(page.get());
}

void GuildMember::changeLayer(eng::Node* page) {
    slidePage(this, page);
}
