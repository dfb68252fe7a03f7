/*
 * Loads one trade shop by id and shows its pictures, name and goods. onEnter turns an invalid id
 * away and otherwise sends the request; compRequest then hands the reply to setShop for the head
 * and to setGoods for the table. goods holds the rows of a reply until the layer exits. A row
 * opens the goods popup, and the chooser reports back through shopSelected, which opens a fresh
 * layer instead of refilling this one.
 */
#include "items/ShopTrade.h"

#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "core/ScreenId.h"
#include "core/SpriteMenuAtlas.h"
#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "items/QVShop.h"
#include "items/ShopList.h"
#include "shared/ShopArt.h"
#include "shared/ShopGoods.h"
#include "widgets/SlidingName.h"

namespace {

constexpr eng::Color3B kGrey{80, 80, 80};

eng::Ptr<eng::ActionInterval> eased(eng::EaseKind kind, const eng::Ptr<eng::ActionInterval>& action) {
    return eng::EaseAction::create(kind, action);
}

} // namespace

eng::Ptr<ShopTrade> ShopTrade::create(int shopId) {
    eng::Ptr<ShopTrade> layer(new ShopTrade());
    if (!layer->init()) return nullptr;
    layer->shopId = shopId;
    return layer;
}

ShopTrade::ShopTrade() : QVMainLayers(kShopSubId, "トレードショップ") {}

// Goes through even while a request holds the hub, since setGoods calls it from inside the reply
// handling.
void ShopTrade::backToTop() {
    Navigator::open(ScreenId::ShopLayer, {},
                    {.direction = -1, .whileBusy = true, .sound = nullptr, .refuseOn = std::vector<int>{}});
}

void ShopTrade::onEnter() {
    QVMainLayers::onEnter();
    // create takes any id and the field starts at -1, so the check is here: ids below 1 lead back
    // to the shop top with no request sent.
    if (shopId < 1) {
        backToTop();
        return;
    }
    // Switched in while another request holds the hub: it asks once the flag is free.
    goList();
}

bool ShopTrade::goList() {
    return QVHttp::request(this,
                           QVRequest("%s/shop/data", "s=" + QV::toS(shopId))
                               .overlay(QVRequest::Overlay::Mini)
                               .overlayOn(getHub())
                               .waitForHub(),
                           [this](QVReply& reply) { return compRequest(reply); });
}

void ShopTrade::onExit() {
    goods.clear();
    QVMainLayers::onExit();
}

bool ShopTrade::compRequest(QVReply& reply) {
    if (!reply.is("DATA_OK")) return false;
    QVDM::sharedDM()->setUser(reply["usr"]);
    const eng::JsonValue shp = reply["shp"];
    // A reply without shp just adds no head, whereas one without lst makes setGoods leave the
    // screen.
    if (!shp.isMissing()) setShop(shp);
    setGoods(reply["lst"]);
    return true;
}

void ShopTrade::setShop(const eng::JsonValue& shp) {
    eng::Ptr<QVShop> shop = QVShop::create(shp);
    if (!shop) return;
    if (eng::Ptr<eng::Sprite> picture = ShopArt::shopPicture(shop->i)) {
        picture->setScale(0);
        picture->runAction(eased(eng::EaseKind::BounceOut, eng::ScaleTo::create(0.4f, 1)));
        ShopArt::add(this, picture, QV::cpT(240, 300), 5);
    }
    if (eng::Ptr<eng::Sprite> halo = ShopArt::picture("shp.022.png")) {
        halo->setScale(0);
        halo->runAction(eased(eng::EaseKind::BackOut, eng::ScaleTo::create(0.3f, 1)));
        halo->runAction(eng::RepeatForever::create(eng::RotateBy::create(18, 360)));
        ShopArt::add(this, halo, QV::cpT(240, 300), 4);
    }
    ShopArt::put(this, SlidingName::create(shop->n, 36, QV::cpT(210, 300), kGrey, {.eased = true}), 5);
    // This second picture lasts 1.7 s in all: 0.4 moving, 1 standing, 0.3 shrinking. RemoveSelf
    // then takes it out, so no zero-sized node stays behind.
    if (eng::Ptr<eng::Sprite> second = ShopArt::shopPicture(shop->i, "c")) {
        second->runAction(eng::Sequence::create(
            {eased(eng::EaseKind::BackOut, eng::MoveBy::create(0.4f, {-500, -150})),
             eng::DelayTime::create(1), eased(eng::EaseKind::BackIn, eng::ScaleTo::create(0.3f, 0)),
             eng::RemoveSelf::create()}));
        ShopArt::add(this, second, QV::cpB(650, -50), 100);
    }
    eng::Ptr<SpriteMenuAtlas> change =
        SpriteMenuAtlas::create("shp.021.png", "shp.021_o.png", [this](eng::Node*) { changeShop(); });
    ShopArt::add(this, change, QV::cpT(-240, 300), 100);
}

void ShopTrade::setGoods(const eng::JsonValue& lst) {
    // A missing list is not an empty one: an empty array gives a table without rows and the screen
    // stays.
    if (lst.isMissing()) {
        backToTop();
        return;
    }
    goods.clear();
    for (size_t k = 0; k < lst.size(); ++k)
        if (eng::Ptr<QVItemD> row = QVItemD::create(lst[k])) goods.push_back(row);
    // The old table goes first because both carry kTableTag, and the tag must lead to a single
    // table.
    if (eng::Node* old = getChildByTag(kTableTag)) old->removeFromParent();
    ShopArt::goodsTable(
        this, goods, kGrey, [this](const eng::Ptr<QVItemD>& entry) { tapRow(entry); },
        ShopArt::shopGoodsPlace(kTableTag));
}

void ShopTrade::tapRow(const eng::Ptr<QVItemD>& entry) {
    MainScene* hub = getHub();
    if (!hub) return;
    QVSM::playEffect("SE008.caf");
    eng::Ptr<ShopGoods> popup = ShopGoods::create();
    if (!popup) return;
    // Set before addChild, so the popup has its entry when it enters the scene.
    popup->goods = entry;
    hub->addChild(popup.get(), MainScene::kDetailDepth);
}

void ShopTrade::changeShop() {
    MainScene* hub = getHub();
    if (!hub || hub->isBusy()) return;
    QVSM::playEffect("SE009.caf");
    ShopList::open(hub, this);
}

void ShopTrade::shopSelected(ShopList* list, QVShop* shop) {
    if (!shop) return;
    // Also the shop already shown: it reloads as a new layer.
    Navigator::open(ScreenId::ShopTrade, shop->i,
                    {.whileBusy = true, .sound = nullptr, .refuseOn = std::vector<int>{}});
    // Closed last, once the shop's id has been read and passed on; a null shop leaves the chooser
    // open.
    if (list) list->onClose();
}
