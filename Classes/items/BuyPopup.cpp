/*
 * Asks how many pieces of an item to buy and passes the confirmed count to the ZptBuy screen.
 * Entering schedules setView, which builds the labels, the counter and the button; the button runs
 * checkBuy, and a yes to its question runs goBuy. Item, price and held count are read through
 * buyScreen at each step, and setView and checkBuy do nothing once that weak pointer is empty.
 */
#include "items/BuyPopup.h"

#include "core/AlertView.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVSM.h"
#include "core/SpriteMenu.h"
#include "eng/CompositeActions.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "items/ZptBuy.h"
#include "shared/ShopArt.h"

namespace {

constexpr eng::Color3B kGrey{80, 80, 80};

// Reads the balance afresh on each call. Without a user it is 0, so refusal turns down any item
// with a price.
int points() {
    const eng::Ptr<QVUser>& user = QVDM::sharedDM()->user;
    return user ? user->p : 0;
}

} // namespace

eng::Ptr<BuyPopup> BuyPopup::create(ZptBuy* buyScreen) {
    eng::Ptr<BuyPopup> popup(new BuyPopup());
    if (!popup->init()) return nullptr;
    popup->title = "アイテム購入";
    popup->popupHeight = 650;
    popup->touchPriority = -135;
    popup->buyScreen = eng::WeakPtr<ZptBuy>(buyScreen);
    return popup;
}

// With 1000 points, a price of 300 and 98 held, the points pay for 3 but the room is 99 - 98 = 1,
// so the result is 1.
int BuyPopup::maxCount(int userPoints, int price, int held) {
    // A price of 0 gives a quotient of 0, which the counter reads as no maximum: the buy button's
    // check still refuses a count that would pass the holding limit.
    if (price <= 0) return 0;
    const int room = ZptBuy::kMaxHeld - held;
    const int paid = userPoints / price;
    return paid < room ? paid : room;
}

// The first failed test decides the message: a count that is both too dear and over the holding
// limit reports the points.
std::optional<std::string> BuyPopup::refusal(const QVZptItem& item, int count, int userPoints, int held) {
    if (count < 1) return std::string(kMsgNoCount);
    // The product is widened first, because count times price can pass the range of int.
    if (static_cast<long long>(userPoints) < static_cast<long long>(count) * item.p)
        return std::string(ZptBuy::kMsgShortOfPoints);
    if (count + held > ZptBuy::kMaxHeld) return QV::formatCd(kMsgMaxHeldFormat, ZptBuy::kMaxHeld);
    // A limit of 0 or less means none. With l = 5 and c = 3, a count of 2 passes and 3 is refused.
    if (item.l > 0 && item.l < count + item.c) return std::string(kMsgOverLimit);
    return std::nullopt;
}

void BuyPopup::onFirstEnter() {
    PopupView::onFirstEnter();
    if (!buyScreen.get()) return;
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.2f), eng::CallFunc::create([self = eng::WeakPtr<BuyPopup>(this)] {
             if (BuyPopup* me = self.get()) me->setView();
         })}));
}

void BuyPopup::setView() {
    ZptBuy* detail = buyScreen.get();
    // The tag test makes a second call harmless while the box stands.
    if (!detail || !detail->item || getChildByTag(kContainerTag)) return;
    const QVZptItem& item = *detail->item;
    const int held = detail->held();
    eng::Ptr<eng::Node> box = eng::Node::create();
    ShopArt::put(box.get(), QV::MakeLabel("いくつ購入しますか？", 34, QV::cp(0, 270), kGrey, 1), 1);
    ShopArt::put(box.get(),
                 QV::MakeLabelD("所持Zpt " + QV::toMoney(points()) + "Zpt", 30, QV::cp(0, 210), kGrey, 1), 1);
    ShopArt::put(box.get(),
                 QV::MakeLabelD("価格 " + QV::toMoney(item.p) + "Zpt", 30, QV::cp(0, 170), kGrey, 1), 1);
    ShopArt::put(box.get(),
                 QV::MakeLabelD(QV::formatCd("（所持数 %d 個）", held), 30, QV::cp(0, 130), kGrey, 1), 1);
    counter = CounterObject::create(QV::cp(40, 20), 2);
    if (counter) {
        counter->maxCount = maxCount(points(), item.p, held);
        counter->minCount = 1;
        counter->unitType = 2;
        counter->touchPriority = kButtonPriority;
        box->addChild(counter.get(), 10);
    }
    ShopArt::add(box.get(),
                 SpriteMenu::create(
                     "sys/310.png", "sys/310_o.png", [this](eng::Node*) { checkBuy(); }, kButtonPriority),
                 QV::cp(0, -240), 22);
    addChild(box.get(), 10, kContainerTag);
}

void BuyPopup::checkBuy() {
    ZptBuy* detail = buyScreen.get();
    if (!detail || !detail->item || !counter) return;
    const int count = counter->getCount();
    QVSM::playEffect("SE008.caf");
    const QVZptItem& item = *detail->item;
    // Tests against the present balance and held count, since the counter's maximum dates from
    // when the box was built.
    if (std::optional<std::string> refused = refusal(item, count, points(), detail->held())) {
        AlertView::show(this, *refused);
    } else {
        const std::string ask = "\n" + item.n + "を\n" + QV::toS(count) + " 個購入しますか？\n\n必要Zpt " +
                                QV::toMoney(static_cast<long long>(count) * item.p) + "Zpt";
        AlertView::ask(this, ask, [self = eng::WeakPtr<BuyPopup>(this)] {
            if (BuyPopup* me = self.get()) me->goBuy();
        });
    }
}

void BuyPopup::goBuy() {
    // The count must be read before onClose, which clears the counter.
    if (ZptBuy* detail = buyScreen.get())
        if (counter) detail->goBuy(counter->getCount());
    onClose();
}

void BuyPopup::onClose() {
    QVSM::playEffect("SE010.caf");
    if (eng::Node* box = getChildByTag(kContainerTag)) box->removeFromParent();
    counter = nullptr;
    PopupView::onClose();
}
