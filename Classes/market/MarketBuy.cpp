/*
 * Builds the buy sheet for one offer, judges the purchase on the device and sends it to the
 * server. setStart runs 0.2 seconds after the first entry and adds the figures, the counter and
 * the button. The button leads to checkBuy, which fills a Check, runs refusal over it and asks; a
 * yes leads to goBuy. The reply is split in two: applyPurchase updates data and dialogs without
 * needing the sheet, while compRequest only closes it. The offers screen is held weakly, so
 * setStart, checkBuy and goBuy look it up anew and stop when it is gone.
 */
#include "market/MarketBuy.h"

#include <cmath>

#include "core/AlertView.h"
#include "core/BackButton.h"
#include "core/CounterObject.h"
#include "core/GetitemView.h"
#include "core/InfoView.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVItemNode.h"
#include "core/QVSM.h"
#include "core/SpriteMenuAtlas.h"
#include "core/TouchOrder.h"
#include "eng/LayerColor.h"
#include "hub/MainScene.h"
#include "market/MarketDisp.h"
#include "market/MarketPanels.h"

namespace {
constexpr eng::Color3B kGrey{80, 80, 80};

size_t equipmentHeld() {
    const QVDM* dm = QVDM::sharedDM();
    return dm->itemE ? dm->itemE->size() : 0;
}
} // namespace

// The order decides which message shows when several limits are broken: money, then count, then
// stock and holdings. With price 300, count 4, stock 2 and money 1000, the total of 1200 is
// refused for money although the stock is too small as well.
std::string MarketBuy::refusal(const Check& c) {
    if (c.counted) {
        // The product is taken in double because a 64-bit price times a count could overflow as an
        // integer. A count of 0 makes the total 0, which passes here unless the money is negative,
        // and the next check then catches it.
        if (static_cast<double>(c.price) * c.count > c.money) return kMsgMoney;
        if (c.count < 1) return kMsgNoCount;
    } else if (c.money < static_cast<double>(c.price)) {
        return kMsgMoney;
    }
    // Equipment is judged by the length of the equipment list alone and returns here, so the stock
    // and stack limits below do not apply to it. At the limit one more piece is already too many,
    // hence >=.
    if (c.kind == QVItemNode::kEquipment) {
        if (c.equipmentHeld >= kMaxEquipment) return QV::formatCd(kMsgEquipmentFull, kMaxEquipment);
        return {};
    }
    if (c.count > c.stock) return kMsgStock;
    // Widened before the sum so that held plus count cannot overflow an int. The sum already
    // includes the purchase, so reaching the limit exactly is allowed and only going past it is
    // refused.
    const long long after = static_cast<long long>(c.held) + c.count;
    if (c.kind == QVItemNode::kTransform) {
        if (after > kMaxTransform) return QV::formatCd(kMsgTransformFull, kMaxTransform);
    } else if (after > kMaxStack) {
        return QV::formatCd(kMsgStackFull, kMaxStack);
    }
    return {};
}

std::string MarketBuy::question(int count, double money, double total) {
    return "このアイテムを " + QV::toS(count) + " 個\n購入してよろしいですか？\n\n所持金 " +
           QV::toMoney(money) + "qv\n合計価格 " + QV::toMoney(total) + "qv";
}

// With v 100, g 10 and l 5, k is 0.1 + 0.2 = 0.3, the factor 5 * 0.3 + 1 = 2.5 and the result 250.
// Above 10 the extra 0.1 counts for the whole of l, not just the part over 10: l 10 gives 400, l
// 11 gives 540.
int MarketBuy::enhancedValue(int v, int g, int l) {
    float k = static_cast<float>(g) / 100.0f + 0.2f;
    if (l > 10) k += 0.1f;
    float f = std::fma(static_cast<float>(l), k, 1.0f);
    // The 0.09 taken off before the ceil keeps a product that lies a hair above a whole number
    // from being raised to the next one: 250.05 becomes 249.96 and ends as 250. The fma calls
    // round once per step, so splitting them into a multiply and an add could change a result near
    // such an edge.
    f = std::fma(static_cast<float>(v), f, -0.09f);
    return static_cast<int>(std::ceil(f));
}

// The offer is held by an owning pointer, since setDisp may clear the screen's list while the
// sheet is still open.
eng::Ptr<MarketBuy> MarketBuy::create(MarketDisp* disp, const eng::Ptr<QVDisp>& offer) {
    eng::Ptr<MarketBuy> buy = eng::initialized(new MarketBuy());
    if (!buy) return nullptr;
    buy->disp_ = disp;
    buy->offer_ = offer;
    return buy;
}

void MarketBuy::onEnter() {
    eng::Layer::onEnter();
    // onExit gives the touch registration up, so a later entry has to take it again; the test
    // avoids a second one when onFirstEnter has already registered.
    if (!isTouchRegistered()) registerTouch(TouchOrder::kSheet, true);
}

void MarketBuy::onFirstEnter() {
    registerTouch(TouchOrder::kSheet, true); // ahead of what the build adds, as on later entries
    QVSM::playEffect("window_open.caf");
    if (eng::Ptr<eng::LayerColor> white = eng::LayerColor::create({255, 255, 255, 180})) addChild(white, 0);
    if (eng::Ptr<SpriteMenuAtlas> back =
            BackButton::create(this, &MarketBuy::goBack, TouchOrder::kSheetButton)) {
        back->setPosition(QV::cpT(-240, 300));
        addChild(back, 100);
    }
    if (eng::Ptr<InfoView> panel = InfoView::create(320, 0.2f)) {
        panel->setPosition(QV::cp(0, 50));
        addChild(panel, 1);
    }
    if (offer_)
        scheduleOnce(
            "start", [this](float) { setStart(); }, 0.2f);
}

void MarketBuy::onExit() {
    unregisterTouch();
    eng::Layer::onExit();
}

void MarketBuy::setStart() {
    MarketDisp* disp = disp_.get();
    QVItemD* item = disp ? disp->item() : nullptr;
    if (!item || !offer_) return;
    const QVDisp& o = *offer_;
    if (disp->kind() == QVItemNode::kEquipment) {
        // Only et 1 and 2 have a figure to show; other equipment gets just the enhancement, skill
        // and held lines.
        if (item->et == 1 || item->et == 2)
            if (auto l = QV::MakeLabel(QV::formatCd(item->et == 1 ? "Attack +%d" : "Defense +%d",
                                                    enhancedValue(item->v, item->growth, o.l)),
                                       44, QV::cp(0, 160), kGrey, 1))
                addChild(l, 10);
        if (o.l > 0)
            if (auto l = QV::MakeLabel(QV::formatCd("強化値 +%d", o.l), 34, QV::cp(0, 110), kGrey, 1))
                addChild(l, 10);
        MarketPanels::addSkill(this, item->et, o.a2, QV::cp(0, 50), 11);
        if (auto l =
                QV::MakeLabel(QV::formatCd("装備アイテム所持数\n%d 個", static_cast<int>(equipmentHeld())),
                              32, QV::cp(0, -50), kGrey, 1))
            addChild(l, 10);
    } else {
        if (auto l = QV::MakeLabel(QV::formatCd("在庫残り %d 個", o.c), 44, QV::cp(0, 160), kGrey, 1))
            addChild(l, 10);
        if (auto l =
                QV::MakeLabel(QV::formatCd("(所持 %d 個)", QVDM::sharedDM()->getItemCount(item->t, item->i)),
                              38, QV::cp(0, 100), kGrey, 1))
            addChild(l, 10);
        if (eng::Ptr<CounterObject> counter = CounterObject::create(QV::cp(60, -20), 2)) {
            counter->touchPriority = TouchOrder::kSheetButton;
            // These bounds only guide the input; refusal tests the count and the stock again
            // before the question.
            counter->maxCount = o.c > 0 ? o.c : 0;
            counter->minCount = 1;
            addChild(counter, 20);
            counter_ = counter.get();
        }
    }
    // An offer whose id did not arrive cannot be bought: no button.
    if (o.x == 0) return;
    if (eng::Ptr<SpriteMenuAtlas> button = SpriteMenuAtlas::create(
            "shp.037.png", "shp.037_o.png", this, &MarketBuy::checkBuy, TouchOrder::kSheetButton)) {
        button->setPosition(QV::cp(0, -300));
        addChild(button, 100);
        buyButton_ = button.get();
    }
}

// Without a counter, as for equipment, the purchase is one piece. checkBuy reads the same missing
// counter as "not counted".
int MarketBuy::count() const {
    const CounterObject* c = counter_.get();
    return c ? c->getCount() : 1;
}

void MarketBuy::checkBuy(eng::Node*) {
    MarketDisp* disp = disp_.get();
    MainScene* hub = disp ? disp->getHub() : nullptr;
    if (!offer_ || !hub || hub->isBusy()) return;
    QVSM::playEffect("SE008.caf");
    QVItemD* item = disp->item();
    if (!item) return;
    const QVDM* dm = QVDM::sharedDM();
    Check check;
    check.kind = disp->kind();
    check.counted = counter_.get() != nullptr;
    check.count = count();
    check.price = offer_->m;
    check.stock = offer_->c;
    // Without user data the money counts as 0, so an offer with a price above 0 is refused.
    check.money = dm->user ? dm->user->m : 0;
    check.held = dm->getItemCount(item->t, item->i);
    check.equipmentHeld = static_cast<int>(equipmentHeld());
    const std::string refused = refusal(check);
    if (!refused.empty()) {
        AlertView::show(hub, refused);
        return;
    }
    // The question hangs on the hub and may be answered after the sheet has gone; a yes then does
    // nothing.
    eng::WeakPtr<MarketBuy> weak(this);
    AlertView::ask(hub, question(check.count, check.money, static_cast<double>(check.price) * check.count),
                   [weak] {
                       if (MarketBuy* b = weak.get()) b->goBuy();
                   });
}

void MarketBuy::goBuy() {
    MarketDisp* disp = disp_.get();
    MainScene* hub = disp ? disp->getHub() : nullptr;
    // Tested again because the hub, the screen or the item may have changed while the question was
    // open.
    if (!offer_ || offer_->x == 0 || !hub || hub->isBusy() || !disp->item()) return;
    // Here "i" carries the offer's own x, not the item's id as in the request of MarketDisp.
    const std::string fields = QV::formatCddd("t=%d&i=%d&c=%d", disp->item()->t, offer_->x, count());
    // The server takes the money whether or not the pop-up is still open by the reply: the
    // purchase reaches the player's data and the offers screen even after a back-out.
    QVRequest request("%s/market/buy", fields);
    request.applies(
        [weakDisp = eng::WeakPtr<MarketDisp>(disp)](QVReply& r) { applyPurchase(r, weakDisp.get()); });
    QVHttp::request(this, std::move(request), [this](QVReply& r) { return compRequest(r); });
}

void MarketBuy::applyPurchase(QVReply& reply, MarketDisp* disp) {
    const bool ok = reply.is("BUY_OK");
    // Both codes go on to refresh the player and the offers, so the table shows the new stock
    // after a failed purchase too; only BUY_OK brings item counts. Other codes change nothing.
    if (!ok && !reply.is("BUY_NG")) return;
    QVDM* dm = QVDM::sharedDM();
    dm->setUser(reply["usr"]);
    if (ok) dm->setItemCounts(reply["get"]);
    if (disp) disp->setDisp(reply["mkt"]);
    // What was received, or that the stock ran out, shows on the hub, which outlives the pop-up.
    MainScene* hub = disp ? disp->getHub() : MainScene::current();
    if (!hub) return;
    const eng::JsonValue got = reply["get"];
    if (ok) {
        if (!got.isMissing())
            if (eng::Ptr<GetitemView> view = GetitemView::create(got))
                hub->addChild(view, MainScene::kDialogDepth);
    } else {
        QVSM::playEffect("SE010.caf");
        AlertView::show(hub, kMsgSoldOut);
    }
}

bool MarketBuy::compRequest(QVReply& reply) {
    const bool ok = reply.is("BUY_OK");
    // Other codes return false and leave the sheet open.
    if (!ok && !reply.is("BUY_NG")) return false;
    const eng::Ptr<MarketBuy> keep(this); // closes itself below
    goBack();
    return true;
}

void MarketBuy::goBack(eng::Node*) {
    QVSM::playEffect("SE010.caf");
    removeFromParent();
}
