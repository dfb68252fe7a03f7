/*
 * Asks the server for the raid's state on each entry, stores the answer in the layer's fields and
 * redraws the screen from them. setDisp builds two panels and two buttons and hands each to place,
 * which swaps out the old element and slides in only one that was not there before. The room is
 * added to the hub above this layer, while the shop goes through the guild layer's changeLayer.
 * Without a guild layer, neither the request on entry nor the shop is started.
 */
#include "guild/GBossTopLayer.h"

#include "core/QV.h"
#include "core/QVSM.h"
#include "core/SpriteMenu.h"
#include "eng/CompositeActions.h"
#include "eng/IntervalActions.h"
#include "eng/Weak.h"
#include "guild/GBossRoomLayer.h"
#include "guild/GBossShopLayer.h"
#include "guild/GuildLayer.h"
#include "guild/QVGuildMenu.h"
#include "hub/MainScene.h"

namespace {

constexpr eng::Color3B kWhite{255, 255, 255};
constexpr float kEnterDelay = 0.13f;

} // namespace

eng::Ptr<GBossTopLayer> GBossTopLayer::create() {
    return eng::initialized(new GBossTopLayer());
}

// The node's current position is taken as its destination, so it must be placed before this call.
// The move is relative and undoes the shift: with offset 50, a node at x 320 jumps to 370 and
// glides back to 320. Opacity drops to 0 at once, so nothing shows during the delay.
void GBossTopLayer::enter(eng::Node* node, eng::Vec2 offset, float delay) {
    if (!node) return;
    const eng::Vec2 to = node->getPosition();
    node->setPosition(to + offset);
    node->setOpacity(0);
    node->runAction(eng::Sequence::create(
        {eng::DelayTime::create(delay),
         eng::Spawn::create({eng::MoveBy::create(0.2f, -offset), eng::FadeIn::create(0.2f)})}));
}

void GBossTopLayer::onEnter() {
    QVGuildLayers::onEnter();
    if (guildLayer.get()) checkGBoss();
}

void GBossTopLayer::checkGBoss() {
    post(this, hub(), QVRequest("%s/guild/boss"), &GBossTopLayer::compRequest);
}

bool GBossTopLayer::compRequest(QVReply& reply) {
    if (reply.is("BOSS_OK")) {
        const eng::JsonValue root = reply.root();
        bossId = root.getInt("ei", 0);
        bossName = root.getString("en", "");
        bossType = root.getInt("et", 0);
        eventTitle = root.getString("ti", "");
        points = root.getInt("p", 0);
        // Drawn only after the fields are stored, since setDisp reads them and not the reply. Keys
        // missing from the answer have become 0 or an empty string by then.
        setDisp();
        return true;
    }
    if (reply.is("END_EVENT")) {
        reply.alert(kMsgEnded, [] { QV::goTitle(); });
        return true;
    }
    return false;
}

void GBossTopLayer::place(const eng::Ptr<eng::Node>& node, int tag, int depth, eng::Vec2 at) {
    // Must be read before the removal below; afterwards the tag is always free, and every refresh
    // would play the entrance again.
    const bool first = !getChildByTag(tag);
    removeChildByTag(tag);
    // A null node still clears the old element, so the next one that can be built under this tag
    // counts as first and slides in.
    if (!node) return;
    node->setPosition(at);
    // Lets the panel's labels and icon fade together with the panel during the entrance.
    node->setCascadeOpacityEnabled(true);
    addChild(node.get(), depth, tag);
    if (first) enter(node.get(), {50, 0}, kEnterDelay);
}

void GBossTopLayer::setDisp() {
    eng::Ptr<eng::Sprite> titlePanel = eng::Sprite::create("gldb/100.png");
    if (titlePanel) {
        if (auto title = QV::MakeLabel(eventTitle, 30, {20, 220}, kWhite, 0))
            titlePanel->addChild(title.get());
        if (auto name = QV::MakeLabel(bossName, 30, {430, 110}, kGrey, 2)) titlePanel->addChild(name.get());
        if (auto icon = QV::spriteEnemyI(bossId)) {
            icon->setPosition({507, 84});
            titlePanel->addChild(icon.get());
        }
    }
    place(titlePanel, kTitleTag, 1, QV::cp(0, 280));

    eng::Ptr<eng::Sprite> pointsPanel = eng::Sprite::create("gldb/101.png");
    if (pointsPanel)
        if (auto number =
                QV::MakeLabel(QV::toS(points), 80, {pointsPanel->getContentSize().width / 2, -60}, kGrey, 1))
            pointsPanel->addChild(number.get());
    place(pointsPanel, kPointsTag, 2, QV::cp(0, 100));

    place(SpriteMenu::create("gldb/102.png", "gldb/102_o.png",
                             [call = eng::weakCall(this, &GBossTopLayer::goShop)](eng::Node*) { call(); }),
          kShopTag, 3, QV::cp(-160, -160));
    place(SpriteMenu::create("gldb/103.png", "gldb/103_o.png",
                             [call = eng::weakCall(this, &GBossTopLayer::goRoom)](eng::Node*) { call(); }),
          kRoomTag, 4, QV::cp(160, -160));
}

void GBossTopLayer::goRoom() {
    MainScene* h = hub();
    if (isBusy(h)) return;
    QVSM::playEffect("SE008.caf");
    eng::Ptr<GBossRoomLayer> room = GBossRoomLayer::create();
    if (!room) return;
    room->setTop(this);
    h->addChild(room.get(), GBossRoomLayer::kDepth);
}

void GBossTopLayer::goShop() {
    GuildLayer* owner = guildLayer.get();
    if (isBusy(hub()) || !owner) return;
    QVSM::playEffect("SE009.caf");
    // No menu cell has this id, so the raid cell opens the top again.
    owner->menuId = QVGuildMenu::kRaidShop;
    // The shop gets the points from the last BOSS_OK answer and judges its locks by that number.
    if (eng::Ptr<GBossShopLayer> shop = GBossShopLayer::create(points)) changeLayer(shop.get());
}

void GBossTopLayer::changeLayer(const eng::Ptr<QVGuildLayers>& sub) {
    if (GuildLayer* owner = guildLayer.get()) owner->changeLayer(sub);
}

void GBossTopLayer::goTitle() {
    QV::goTitle();
}
