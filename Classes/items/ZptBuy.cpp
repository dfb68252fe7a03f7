/*
 * Shows one points-shop item on a sheet over the hub and carries out its purchase. open sets the
 * links and the item and adds the layer, and onFirstEnter draws it. The buy button runs getCount,
 * which refuses locally or opens BuyPopup; goBuy then sends a count. The reply is used twice:
 * applyPurchase updates the shared data and the shop's list, even with this sheet gone, and
 * compRequest gives the player the message. Hub and shop are held weakly, so they can be null by
 * the time they are used.
 */
#include "items/ZptBuy.h"

#include "core/AlertView.h"
#include "core/BackButton.h"
#include "core/InfoView.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "core/RarityStars.h"
#include "core/SpriteMenu.h"
#include "core/SpriteMenuAtlas.h"
#include "core/TouchOrder.h"
#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "hub/MainScene.h"
#include "items/BuyPopup.h"
#include "items/ZptLayer.h"
#include "shared/ShopArt.h"
#include "widgets/SlidingName.h"

namespace {

constexpr eng::Color3B kGrey{80, 80, 80};
constexpr eng::Color3B kWhite{255, 255, 255};
constexpr int kPopupDepth = 125;

eng::Ptr<eng::ActionInterval> growIn(float seconds) {
    return eng::EaseAction::create(eng::EaseKind::BackOut, eng::ScaleTo::create(seconds, 1));
}

} // namespace

eng::Ptr<ZptBuy> ZptBuy::create() {
    eng::Ptr<ZptBuy> layer(new ZptBuy());
    return layer->init() ? layer : nullptr;
}

eng::Ptr<ZptBuy> ZptBuy::open(MainScene* hub, ZptLayer* shop, QVZptItem* item) {
    if (!hub) return nullptr;
    eng::Ptr<ZptBuy> detail = create();
    if (!detail) return nullptr;
    detail->hubScene = eng::WeakPtr<MainScene>(hub);
    detail->shopLayer = eng::WeakPtr<ZptLayer>(shop);
    // Item and links must be in place before addChild, because onFirstEnter reads the item and
    // draws no details without one.
    detail->item = eng::Ptr<QVZptItem>(item);
    hub->addChild(detail.get(), MainScene::kDetailDepth);
    return detail;
}

// Tests whether one more piece can be bought; nullopt means yes. Having exactly the price is
// enough: at a price of 100, 99 points are refused and 100 pass. A held count is refused from
// kMaxHeld upward, and the points message wins when both apply.
std::optional<std::string> ZptBuy::refusal(const QVZptItem& item, int points, int held) {
    if (points < item.p) return std::string(kMsgShortOfPoints);
    if (held > kMaxHeld - 1) return std::string(kMsgHoldingFull);
    return std::nullopt;
}

int ZptBuy::held() const {
    return item ? QVDM::sharedDM()->getItemCount(QVZptItem::kKind, item->i) : 0;
}

void ZptBuy::onEnter() {
    eng::Layer::onEnter();
    // On a later entry onExit has taken the registration away, so it is renewed here; the test
    // avoids a second one when onFirstEnter has already registered.
    if (!isTouchRegistered()) registerTouch(TouchOrder::kSheet, true);
}

void ZptBuy::onExit() {
    unregisterTouch();
    eng::Layer::onExit();
}

void ZptBuy::onFirstEnter() {
    registerTouch(TouchOrder::kSheet, true); // ahead of what the build adds, as on later entries
    if (eng::Ptr<eng::LayerColor> veil = eng::LayerColor::create({240, 240, 240, 220}))
        addChild(veil.get(), 0);
    ShopArt::add(this, BackButton::create([this](eng::Node*) { goBack(); }, TouchOrder::kSheetButton),
                 QV::cp(-220, 360), 100);
    // The veil and the back button are already in place, so even without an item the player can
    // leave.
    if (!item) return;
    ShopArt::add(this, ShopArt::picture("sys.021.png"), QV::cp(110, 310), 40);
    if (eng::Ptr<eng::Sprite> rays = ShopArt::picture(QV::formatCd("itm.007.%d.png", QVZptItem::kKind))) {
        rays->setScale(0);
        rays->runAction(growIn(0.1f));
        rays->runAction(eng::RepeatForever::create(eng::RotateBy::create(14, 360)));
        ShopArt::add(this, rays, QV::cp(-100, 165), 2);
    }
    if (eng::Ptr<eng::Sprite> icon = QV::spriteItem(QVZptItem::kKind, item->i)) {
        icon->setScale(0);
        icon->runAction(growIn(0.3f));
        ShopArt::add(this, icon, QV::cp(-100, 165), 13);
    }
    ShopArt::put(this, SlidingName::create(item->n, 42, QV::cp(350, 350), kGrey), 10);
    if (eng::Ptr<eng::Sprite> plate = ShopArt::picture("itm.008.png")) {
        plate->setScale(0);
        plate->runAction(growIn(0.3f));
        // The number is a child of the plate and so grows with it.
        ShopArt::put(plate.get(), QV::MakeLabel(QV::toS(held()), 50, {120, 36}, kWhite, 1), 1);
        ShopArt::add(this, plate, QV::cp(30, 115), 20);
    }
    RarityStars::add(this, item->r, QV::cp(285, 275), 8, true);
    if (eng::Ptr<InfoView> panel = InfoView::create()) {
        panel->headerTitle = "価格";
        panel->headerValue = QV::toMoney(item->p) + " Zpt";
        if (eng::Ptr<eng::LabelTTF> about = QV::MakeLabel(item->f, 30, {-260, -20}, kGrey, 0)) {
            about->setDimensions({520, 200});
            ShopArt::put(panel.get(), about, 1);
        }
        if (item->limited())
            ShopArt::put(
                panel.get(),
                QV::MakeLabel(QV::formatCdd("購入制限　%d/%d個", item->c, item->l), 30, {0, -100}, kGrey, 1),
                1);
        ShopArt::add(this, panel, QV::cp(0, -150), 20);
    }
    ShopArt::add(
        this,
        SpriteMenu::create(
            "sys/310.png", "sys/310_o.png", [this](eng::Node*) { getCount(); }, TouchOrder::kSheetButton),
        QV::cp(0, -405), 20);
}

void ZptBuy::getCount() {
    MainScene* hub = hubScene.get();
    // Also guarded by the busy flag: a second purchase must not go out while one is out.
    if (!item || !hub || hub->isBusy()) return;
    const eng::Ptr<QVUser>& user = QVDM::sharedDM()->user;
    // With no user loaded the points count as 0, so an item with a price above 0 is refused before
    // a request goes out.
    if (std::optional<std::string> refused = refusal(*item, user ? user->p : 0, held())) {
        QVHttp::error(hub, *refused);
        return;
    }
    if (eng::Ptr<BuyPopup> popup = BuyPopup::create(this)) hub->addChild(popup.get(), kPopupDepth);
}

void ZptBuy::goBuy(int count) {
    MainScene* hub = hubScene.get();
    // Tested again, since the hub may have become busy after getCount opened the popup.
    if (!item || !hub || hub->isBusy()) return;
    // Sent on the hub, not on this layer, because close() removes the layer while the messages
    // must stay visible.
    QVHttp::request(hub,
                    // A failure closes the detail at once and leaves its message on the hub.
                    QVRequest("%s/zpt/buy", "i=" + QV::toS(item->i) + "&c=" + QV::toS(count))
                        .onFailed([this] { close(); })
                        .screen(this)
                        // The points may be spent: the reply reaches the data and the shop's list
                        // also after a close.
                        .applies([shop = shopLayer](QVReply& reply) { applyPurchase(reply, shop.get()); }),
                    [this](QVReply& reply) {
                        const bool known = compRequest(reply);
                        close(); // before the data-mismatch message, which goes on the hub
                        return known;
                    });
}

// Works without the detail layer: it gets the shop from a weak pointer, which is null once the
// shop has gone. A status other than BUY_OK changes nothing.
void ZptBuy::applyPurchase(QVReply& reply, ZptLayer* shop) {
    if (!reply.is("BUY_OK")) return;
    QVDM* dm = QVDM::sharedDM();
    // User and counts are stored before the delegate is told, so it can read the new values.
    dm->setUser(reply["usr"]);
    dm->setItemCounts(reply["get"]);
    if (dm->zptDelegate) dm->zptDelegate->zptUpdateEvent();
    if (shop && shop->isRunning()) shop->setList(reply["lst"]);
}

// Gives the sound and the message; the data is applyPurchase's part. False stands for a status not
// known here and leads to the data-mismatch message.
bool ZptBuy::compRequest(QVReply& reply) {
    MainScene* hub = hubScene.get();
    if (reply.is("BUY_OK")) {
        QVSM::playEffect("SE026.caf");
        QVHttp::error(hub, kMsgBought);
        return true;
    }
    // A refused purchase is still a known reply, so this returns true and no mismatch message
    // follows.
    if (reply.is("BUY_NG") || reply.is("BUY_NG2")) {
        QVSM::playEffect("SE010.caf");
        QVHttp::error(hub, reply.is("BUY_NG") ? kMsgClosed : kMsgOverLimit);
        return true;
    }
    return false;
}

void ZptBuy::goBack() {
    MainScene* hub = hubScene.get();
    if (hub && hub->isBusy()) return;
    close();
}

void ZptBuy::close() {
    QVSM::playEffect("SE010.caf");
    // This may destroy the layer, so nothing after a close() may touch a member; goBuy's callback
    // returns a local value.
    removeFromParent();
}
