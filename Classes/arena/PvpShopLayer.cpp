/*
 * Sets up the shop's scenery at once and requests the goods, so the keeper and the back button are
 * there while the list is still on its way. The reply updates the user and then replaces goods_
 * and the table built from it. Tapping a row hands that item to a popup on the hub, which carries
 * on with the trade.
 */
#include "arena/PvpShopLayer.h"

#include "arena/PvpMypageLayer.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVReply.h"
#include "core/QVSM.h"
#include "core/SpriteMenuAtlas.h"
#include "eng/CompositeActions.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "shared/RaidActions.h"
#include "shared/ShopArt.h"
#include "shared/ShopGoods.h"
#include "widgets/ListTable.h"

namespace {

using eng::Vec2;

constexpr eng::Color3B kText{80, 80, 80};

} // namespace

eng::Ptr<PvpShopLayer> PvpShopLayer::create() {
    return eng::initialized(new PvpShopLayer());
}

PvpShopLayer::PvpShopLayer() : QVMainLayers(kPvpId, kTitle) {}

// The scenery comes first so that the way back does not depend on the reply.
void PvpShopLayer::onFirstEnter() {
    setShop();
    QVHttp::request(this, QVRequest("%s/pvp/trade").overlay(QVRequest::Overlay::Mini),
                    [this](QVReply& r) { return compRequest(r); });
}

void PvpShopLayer::setShop() {
    if (eng::Ptr<eng::Sprite> keeper = ShopArt::shopPicture(kShopPicture)) {
        keeper->setScale(0);
        keeper->runAction(RaidActions::eased(eng::EaseKind::BounceOut, eng::ScaleTo::create(0.4f, 1)));
        ShopArt::add(this, keeper, QV::cpT(240, 300), 5);
    }
    // The halo sits at the keeper's position one layer behind it. Its two actions run side by
    // side: it pops up once in 0.3 seconds and keeps turning, a full turn every 18 seconds.
    if (eng::Ptr<eng::Sprite> halo = ShopArt::picture("shp.022.png")) {
        halo->setScale(0);
        halo->runAction(RaidActions::eased(eng::EaseKind::BackOut, eng::ScaleTo::create(0.3f, 1)));
        halo->runAction(eng::RepeatForever::create(eng::RotateBy::create(18, 360)));
        ShopArt::add(this, halo, QV::cpT(240, 300), 4);
    }
    if (eng::Ptr<eng::LabelTTF> sign = QV::MakeLabel(kSign, 36, QV::cpT(210, 300), kText, 2)) {
        sign->setOpacity(0);
        sign->runAction(eng::Spawn::create(
            {eng::FadeIn::create(0.3f),
             RaidActions::eased(eng::EaseKind::BackOut, eng::MoveBy::create(0.3f, Vec2(-50, 0)))}));
        ShopArt::put(this, sign, 5);
    }
    // The bubble flies in from the far right, from x 650 to 150, waits a second, shrinks and
    // removes itself after 1.7 seconds in all, so nothing has to clean it up.
    if (eng::Ptr<eng::Sprite> bubble = ShopArt::shopPicture(kShopPicture, "c")) {
        bubble->runAction(eng::Sequence::create(
            {RaidActions::eased(eng::EaseKind::BackOut, eng::MoveBy::create(0.4f, Vec2(-500, -150))),
             eng::DelayTime::create(1),
             RaidActions::eased(eng::EaseKind::BackIn, eng::ScaleTo::create(0.3f, 0)),
             eng::RemoveSelf::create()}));
        ShopArt::add(this, bubble, QV::cpB(650, -50), 100);
    }
    if (eng::Ptr<SpriteMenuAtlas> back =
            SpriteMenuAtlas::create("sys.008.png", "sys.008_o.png", this, &PvpShopLayer::goBack))
        ShopArt::add(this, back, QV::cpT(-240, 300), 100);
}

// A reply other than TRADE_OK returns false and leaves the user and the goods untouched.
bool PvpShopLayer::compRequest(QVReply& reply) {
    if (!reply.is("TRADE_OK")) return false;
    QVDM::sharedDM()->setUser(reply["usr"]);
    setGoods(reply["lst"]);
    return true;
}

// A value that is not an array keeps the current goods and table, while an empty array clears
// them. The old table is removed before the goods it was built from, and the shared tag lets a
// repeated call find it.
void PvpShopLayer::setGoods(const eng::JsonValue& lst) {
    if (!lst.isArray()) return;
    removeChildByTag(kTableTag);
    goods_.clear();
    for (size_t k = 0; k < lst.size(); ++k)
        if (eng::Ptr<QVItemD> item = QVItemD::create(lst[k])) goods_.push_back(item);
    ShopArt::goodsTable(
        this, goods_, kText, [this](const eng::Ptr<QVItemD>& goods) { openGoods(goods); },
        ShopArt::shopGoodsPlace(kTableTag));
}

// The item is set before the popup joins the hub, so it is already there when the popup enters.
// Without a hub the tap is ignored, sound included.
void PvpShopLayer::openGoods(const eng::Ptr<QVItemD>& goods) {
    MainScene* hub = getHub();
    if (!hub) return;
    QVSM::playEffect("SE008.caf");
    if (eng::Ptr<ShopGoods> popup = ShopGoods::create()) {
        popup->goods = goods;
        hub->addChild(popup.get(), MainScene::kDetailDepth);
    }
}

void PvpShopLayer::goBack(eng::Node*) {
    Navigator::open(ScreenId::PvpMypageLayer, {}, {.direction = -1, .sound = "SE010.caf"});
}
