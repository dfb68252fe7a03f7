/*
 * Lets the player set a bid on a counter and confirm it. onFirstEnter builds the panel, checkBid
 * reads the counter into bid_ and either shows a refusal or asks, and a yes runs goBid, which
 * hands bid_ to AuctionDisp and removes the pop-up. Prices and bids are in thousands while the
 * player's money is in single qv, so comparisons between them multiply by 1000.
 */
#include "market/AuctionBid.h"

#include <algorithm>

#include "core/AlertView.h"
#include "core/BackButton.h"
#include "core/CounterObject.h"
#include "core/InfoView.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVSM.h"
#include "core/SpriteMenuAtlas.h"
#include "core/TouchOrder.h"
#include "eng/LayerColor.h"
#include "hub/MainScene.h"
#include "market/AuctionDisp.h"

namespace {
constexpr eng::Color3B kBlue{42, 122, 151};
// In thousands, so the ceiling is 999900000 qv.
constexpr int kMaxBid = 999900;

double money() {
    const QVDM* dm = QVDM::sharedDM();
    return dm->user ? dm->user->m : 0;
}
} // namespace

// The first test that hits decides the message. With bm 250, lm 300 and 320000 qv held, the 300000
// needed is there; a bid of 350 costs 350000 and gets kMsgMoney, 250 is under the floor of 300 and
// gets kMsgTooLow, and 300 passes.
std::string AuctionBid::refusal(const QVAuctItem& lot, int64_t bid, double held) {
    const int64_t floor = std::max<int64_t>({lot.bm, lot.lm, AuctionDisp::kLowestBid});
    if (static_cast<double>(std::max(lot.bm, lot.lm)) * 1000 > held) return kMsgBelowFloor;
    if (static_cast<double>(bid) * 1000 > held) return kMsgMoney;
    if (bid < floor) return kMsgTooLow;
    return {};
}

std::string AuctionBid::question(double held, int64_t bid) {
    return "このアイテムを入札して\nよろしいですか？\n\n所持金 " + QV::toMoney(held) + "qv\n\n入札価格 " +
           QV::toMoney(static_cast<long long>(bid * 1000)) + "qv\n(入札価格 " +
           QV::toMoney(static_cast<long long>(bid)) + "kqv)";
}

// A lot is required, because later methods read lot_ without a check.
eng::Ptr<AuctionBid> AuctionBid::create(AuctionDisp* disp, const eng::Ptr<QVAuctItem>& lot) {
    if (!lot) return nullptr;
    eng::Ptr<AuctionBid> b = eng::initialized(new AuctionBid());
    if (!b) return nullptr;
    b->disp_ = disp;
    b->lot_ = lot;
    return b;
}

void AuctionBid::onEnter() {
    eng::Layer::onEnter();
    // onExit drops the registration, so later entries need it anew; the check avoids a second one
    // when onFirstEnter has already registered.
    if (!isTouchRegistered()) registerTouch(TouchOrder::kSheet, true);
}

void AuctionBid::onFirstEnter() {
    registerTouch(TouchOrder::kSheet, true); // ahead of what the build adds, as on later entries
    QVSM::playEffect("SE008.caf");
    if (eng::Ptr<eng::LayerColor> white = eng::LayerColor::create({255, 255, 255, 170}))
        addChild(white, 25, 1);
    if (eng::Ptr<SpriteMenuAtlas> close =
            BackButton::create(this, &AuctionBid::goBack, TouchOrder::kSheetButton)) {
        close->setPosition(QV::cpT(-220, 280));
        addChild(close, 100);
    }
    if (eng::Ptr<SpriteMenuAtlas> ok = SpriteMenuAtlas::create(
            "sys.026.png", "sys.026_o.png", this, &AuctionBid::checkBid, TouchOrder::kSheetButton)) {
        ok->setPosition(QV::cp(0, -405));
        addChild(ok, 100);
    }
    eng::Ptr<InfoView> panel = InfoView::create(400, 0.2f);
    if (!panel) return;
    panel->setPosition(QV::cp(0, -30));
    if (auto l = QV::MakeLabel("オークション入札価格(単価:kqv)を\n設定してください。", 28, {0, 160},
                               {80, 80, 80}, 1))
        panel->addChild(l);
    if (auto l = QV::MakeLabel("入札価格 " + QV::toMoney(static_cast<long long>(lot_->bm)) + "kqv", 36,
                               {0, 95}, kBlue, 1))
        panel->addChild(l);
    if (auto l = QV::MakeLabel("(" + QV::toMoney(static_cast<long long>(lot_->bm * 1000)) + "qv)", 32,
                               {0, 50}, kBlue, 1))
        panel->addChild(l);
    if (eng::Ptr<CounterObject> counter = CounterObject::create({40, -80}, 4)) {
        counter->fixedZeros = 2;
        // The current price is the lower bound, clamped to 0 to kMaxBid before it is narrowed to
        // int. The minimum price lm plays no part here, so refusal still has to check it.
        counter->minCount = static_cast<int>(std::clamp<int64_t>(lot_->bm, 0, kMaxBid));
        counter->maxCount = kMaxBid;
        counter->unitType = 3;
        counter->touchPriority = TouchOrder::kSheetButton;
        panel->addChild(counter, 35);
        counter_ = counter.get();
    }
    addChild(panel, 31);
}

void AuctionBid::onExit() {
    unregisterTouch();
    eng::Layer::onExit();
}

void AuctionBid::checkBid(eng::Node*) {
    QVSM::playEffect("SE008.caf");
    const CounterObject* c = counter_.get();
    // Kept for goBid, so that the amount sent is the one the question showed. Without a counter it
    // is 0, which refusal turns down.
    bid_ = c ? c->getCount() : 0;
    const double held = money();
    // A bid the lot screen would not send is refused here with the reason, not dropped later.
    const std::string refused = refusal(*lot_, bid_, held);
    if (!refused.empty()) {
        AlertView::show(MainScene::current(), refused);
        return;
    }
    AlertView::ask(MainScene::current(), question(held, bid_), eng::weakCall(this, &AuctionBid::goBid));
}

void AuctionBid::goBid() {
    // Holds the object through its own removal from the parent, which may drop the last other
    // reference.
    const eng::Ptr<AuctionBid> keep(this);
    // The yes closes the pop-up also when the lot screen does not send the bid (busy, too low):
    // the player bids again from the lot screen.
    if (AuctionDisp* disp = disp_.get()) disp->goBid(bid_);
    removeFromParent();
}

void AuctionBid::goBack(eng::Node*) {
    QVSM::playEffect("SE010.caf");
    removeFromParent();
}
