#include "arena/PvpShopLayer.h"

#include "arena/PvpMypageLayer.h"
#include "core/ListCell.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVReply.h"
#include "core/QVSM.h"
#include "core/RarityStars.h"
#include "core/SpriteMenuAtlas.h"
#include "eng/CompositeActions.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "hub/MainScene.h"
#include "shared/ShopArt.h"
#include "shared/ShopGoods.h"
#include "shared/RaidActions.h"
#include "widgets/ListTable.h"
#include "hub/Navigator.h"

namespace {

using eng::Vec2;

constexpr eng::Color3B kText{80, 80, 80};
constexpr const char* kRowFrame = "itm.050.png";

} // namespace

eng::Ptr<PvpShopLayer> PvpShopLayer::create() { return eng::initialized(new PvpShopLayer()); }

bool PvpShopLayer::init() {
    return initAs(kPvpId, kTitle);
}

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
    if (eng::Ptr<eng::Sprite> halo = ShopArt::picture("shp.022.png")) {
        halo->setScale(0);
        halo->runAction(RaidActions::eased(eng::EaseKind::BackOut, eng::ScaleTo::create(0.3f, 1)));
        halo->runAction(eng::RepeatForever::create(eng::RotateBy::create(18, 360)));
        ShopArt::add(this, halo, QV::cpT(240, 300), 4);
    }
    if (eng::Ptr<eng::LabelTTF> sign = QV::MakeLabel(kSign, 36, QV::cpT(210, 300), kText, 2)) {
        sign->setOpacity(0);
        sign->runAction(eng::Spawn::create(
            {eng::FadeIn::create(0.3f), RaidActions::eased(eng::EaseKind::BackOut, eng::MoveBy::create(0.3f, Vec2(-50, 0)))}));
        ShopArt::put(this, sign, 5);
    }
    if (eng::Ptr<eng::Sprite> bubble = ShopArt::shopPicture(kShopPicture, "c")) {
        bubble->runAction(eng::Sequence::create(
            {RaidActions::eased(eng::EaseKind::BackOut, eng::MoveBy::create(0.4f, Vec2(-500, -150))), eng::DelayTime::create(1),
             RaidActions::eased(eng::EaseKind::BackIn, eng::ScaleTo::create(0.3f, 0)), eng::RemoveSelf::create()}));
        ShopArt::add(this, bubble, QV::cpB(650, -50), 100);
    }
    if (eng::Ptr<SpriteMenuAtlas> back = SpriteMenuAtlas::create("sys.008.png", "sys.008_o.png", this, &PvpShopLayer::goBack))
        ShopArt::add(this, back, QV::cpT(-240, 300), 100);
}

bool PvpShopLayer::compRequest(QVReply& reply) {
    if (!reply.is("TRADE_OK")) return false;
    QVDM::sharedDM()->setUser(reply["usr"]);
    setGoods(reply["lst"]);
    return true;
}

void PvpShopLayer::setGoods(const eng::JsonValue& lst) {
    if (!lst.isArray()) return;
    removeChildByTag(kTableTag);
    goods_.clear();
    for (size_t k = 0; k < lst.size(); ++k)
        if (eng::Ptr<QVItemD> item = QVItemD::create(lst[k])) goods_.push_back(item);
    ListTable::Rows rows = ListTable::over(
        goods_, {640, 150}, [](eng::TableViewCell* cell, const auto& row, int) { drawRow(cell, *row); },
        [this](const auto& row, int) { openGoods(row); });
    rows.pressedFrame = kRowFrame;
    eng::Ptr<ListTable> table =
        ListTable::create(std::move(rows), {640, QVDM::sharedDM()->isTall ? 780.0f : 604.0f}, {0, 105});
    if (!table)
        return;
    addChild(table.get(), 3, kTableTag);
    table->reloadData();
}

void PvpShopLayer::drawRow(eng::TableViewCell* cell, const QVItemD& row) {
    ListCell::addFrame(cell, kRowFrame, {320, 75});
    ShopArt::add(cell, QV::spriteItem(&row), {90, 75}, 5);
    ShopArt::add(cell, eng::Sprite::create(QV::formatCd("res/010.%d.png", row.t)), {55, 125}, 6);
    ShopArt::put(cell, QV::MakeLabel(row.n, 34, {165, 70}, kText, 0), 1);
    ShopArt::put(cell, QV::MakeLabelD("費用 " + QV::toMoney(row.m) + "qv", 26, {610, 30}, kText, 2), 1);
    RarityStars::add(cell, row.r, {595, 115}, 8, false);
}

void PvpShopLayer::openGoods(const eng::Ptr<QVItemD>& goods) {
    MainScene* hub = getHub();
    if (!hub)
        return;
    QVSM::playEffect("SE008.caf");
    if (eng::Ptr<ShopGoods> popup = ShopGoods::create()) {
        popup->goods = goods;
        hub->addChild(popup.get(), MainScene::kDetailDepth);
    }
}

void PvpShopLayer::goBack(eng::Node*) {
    Navigator::open(ScreenId::PvpMypageLayer, {}, {.direction = -1, .sound = "SE010.caf"});
}
