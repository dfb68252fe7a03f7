/*
 * Shows three tab buttons, asks the server for two room lists and a template list in one request,
 * and keeps the lists for the tabs to read later without asking again. The first two tabs replace
 * the table held under kTableTag with one built from their list; the third opens the templates
 * through ElistView and leaves the table alone. tab_ remembers the last choice, so that showTab
 * can tell a repeated tap. The lists must be filled before a table is built from them, and
 * compRequest keeps to that order.
 */
#include "raid/EnemyLayer.h"

#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "core/SpriteMenu.h"
#include "eng/CompositeActions.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "hub/MainScene.h"
#include "raid/ElistView.h"
#include "raid/EnemyRoom.h"

namespace {

struct TabButton {
    const char* normal;
    const char* pressed;
    float x; // QV::cpT
    void (EnemyLayer::*action)(eng::Node*);
};
const TabButton kTabs[] = {
    {"emy/020.png", "emy/020_o.png", -213, &EnemyLayer::goRoom},
    {"emy/021.png", "emy/021_o.png", 0, &EnemyLayer::goFriend},
    {"emy/022.png", "emy/022_o.png", 213, &EnemyLayer::goMake},
};

} // namespace

EnemyLayer::EnemyLayer() : QVMainLayers(kEnemyListId, "幻獣討伐") {}

eng::Ptr<EnemyLayer> EnemyLayer::create() {
    return eng::initialized(new EnemyLayer());
}

void EnemyLayer::onFirstEnter() {
    for (size_t k = 0; k < std::size(kTabs); ++k) {
        const TabButton& t = kTabs[k];
        tabs_[k] = SpriteMenu::create(t.normal, t.pressed, this, t.action);
        // A button that could not be made leaves a null slot, which selectTab skips.
        if (!tabs_[k]) continue;
        tabs_[k]->setPosition(QV::cpT(t.x, 322));
        addChild(tabs_[k].get(), kTabDepth);
    }
    QVRequest request("%s/enemy/get_v3");
    request.overlay(QVRequest::Overlay::Mini);
    sendForScreen(std::move(request), [this](QVReply& reply) { return compRequest(reply); });
}

void EnemyLayer::onExit() {
    rooms_.clear();
    friends_.clear();
    templates_.clear();
    QVMainLayers::onExit();
}

SpriteMenu* EnemyLayer::tabButton(int tab) const {
    // Tab numbers start at 1 and slots at 0: tab 3 gives tabs_[2], while kNoTab gives null.
    return tab >= 1 && tab <= 3 ? tabs_[tab - 1].get() : nullptr;
}

bool EnemyLayer::compRequest(QVReply& reply) {
    if (!reply.is("OK")) return false;
    QVDM::sharedDM()->setUser(reply["usr"]);
    MainScene* hub = getHub();
    if (hub)
        hub->setCoinIcon(reply.root());
    else
        QVDM::sharedDM()->setCoins(reply.root());
    setRoom(reply["rom"]);
    setFriend(reply["act"]);
    setEmake(reply["emy"]);
    selectTab(kRoomTab);
    // The new table is made before the old one goes, so a failed create leaves the old one in
    // place.
    if (eng::Ptr<EnemyRoom> table = EnemyRoom::create(this, rooms_)) {
        removeChildByTag(kTableTag);
        addChild(table.get(), kTableTag, kTableTag);
    }
    return true;
}

void EnemyLayer::readRooms(const eng::JsonValue& array, std::vector<eng::Ptr<QVRoom>>& into) {
    if (!array.isArray() || array.size() == 0) return;
    into.clear();
    // Entries that QVRoom::make turns down are dropped, so the list can be shorter than the array.
    for (size_t k = 0; k < array.size(); ++k)
        if (eng::Ptr<QVRoom> room = QVRoom::make(array[k])) into.push_back(room);
}

void EnemyLayer::setRoom(const eng::JsonValue& rom) {
    readRooms(rom, rooms_);
}

void EnemyLayer::setFriend(const eng::JsonValue& act) {
    readRooms(act, friends_);
}

void EnemyLayer::setEmake(const eng::JsonValue& emy) {
    if (!emy.isArray() || emy.size() == 0) return;
    templates_.clear();
    for (size_t k = 0; k < emy.size(); ++k) templates_.push_back(QVEMake::create(emy[k]));
}

void EnemyLayer::selectTab(int tab) {
    tab_ = tab;
    for (int k = kRoomTab; k <= kFriendTab + 1; ++k)
        if (SpriteMenu* button = tabButton(k)) button->setEnable(k != tab);
}

void EnemyLayer::goRoom(eng::Node*) {
    showTab(kRoomTab, rooms_);
}

void EnemyLayer::goFriend(eng::Node*) {
    showTab(kFriendTab, friends_);
}

void EnemyLayer::showTab(int tab, const std::vector<eng::Ptr<QVRoom>>& list) {
    MainScene* hub = getHub();
    if (!hub || hub->isBusy() || tab_ == tab) return;
    QVSM::playEffect("SE009.caf");
    selectTab(tab);
    if (eng::Ptr<EnemyRoom> table = EnemyRoom::create(this, list)) changeLayer(table.get());
}

void EnemyLayer::goMake(eng::Node*) {
    MainScene* hub = getHub();
    if (!hub || hub->isBusy()) return;
    // The buttons stay as they are: a later tap on the tab that still looks selected rebuilds it.
    tab_ = kMakeTab;
    QVSM::playEffect("SE009.caf");
    ElistView::open(hub, this, templates_);
}

void EnemyLayer::changeLayer(EnemyRoom* table) {
    if (!table) return;
    // The old table gives up its tag before the new one takes it, so a lookup of kTableTag finds
    // the new one. Depth 51 keeps the leaving table above the new one at 50 while it turns.
    if (eng::Node* old = getChildByTag(kTableTag)) {
        old->setZOrder(kLeavingTableTag);
        old->setTag(kLeavingTableTag);
        old->runAction(
            eng::Sequence::create({eng::OrbitTurn::create(0.1f, 0, 90), eng::RemoveSelf::create()}));
    }
    addChild(table, kTableTag, kTableTag);
    // The first step lasts as long as the old table's turn, 0.1 second, so the second begins as
    // the old table leaves.
    table->runAction(
        eng::Sequence::create({eng::OrbitTurn::create(0.1f, -90, 0), eng::OrbitTurn::create(0.1f, -90, 90)}));
}
