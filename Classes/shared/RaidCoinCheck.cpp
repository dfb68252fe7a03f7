/*
 * Decides what a tap on a coin-costing action leads to, and handles the server replies that can
 * change that decision. start() enters check(), which shows a popup or sends the coin refresh; the
 * refresh reply comes back through compRequest() and leads into a second check that no longer
 * refreshes. An accepted item use updates the counts but does not run the action, so the player
 * taps again. All paths share waiting_, which blocks a new check until a popup's timer or a reply
 * clears it.
 */
#include "shared/RaidCoinCheck.h"

#include <cstdint>
#include <string>

#include "core/AlertView.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVHub.h"
#include "core/QVSM.h"
#include "hub/MainScene.h"
#include "shared/EcoinView.h"

namespace {

// The coin items in the order they are offered, with the names the offer shows.
struct CoinItem {
    int id;
    const char* name;
};
constexpr CoinItem kCoinItems[] = {{RaidCoinCheck::kCoinItem, "討伐コイン"},
                                   {RaidCoinCheck::kCoinItemM, "討伐コイン(M)"}};

// The hub's coin counter takes the reply's coin fields; without a hub, the data manager does.
void takeCoins(const eng::JsonValue& root) {
    if (MainScene* hub = MainScene::current())
        hub->setCoinIcon(root);
    else
        QVDM::sharedDM()->setCoins(root);
}

} // namespace

RaidCoinCheck::RaidCoinCheck(eng::Node* owner, Caller caller)
    : owner_(owner), caller_(std::move(caller)),
      waitKey_("raid-coin-wait-" + std::to_string(reinterpret_cast<uintptr_t>(this))) {}

// The host is held weakly too, so popups fall back to the owner if the host goes away. Null when
// both are gone.
eng::Node* RaidCoinCheck::host() const {
    if (eng::Node* h = host_.get()) return h;
    return owner_.get();
}

bool RaidCoinCheck::hubBusy() const {
    const QVHub* hub = QVHub::running();
    return hub && hub->isBusy();
}

void RaidCoinCheck::check(bool refresh) {
    // These refusals come before the flag is set, so they have nothing to undo.
    if (hubBusy() || waiting_ || !owner_.get()) return;
    if (caller_.guard && !caller_.guard()) return;
    waiting_ = true;
    QVDM* dm = QVDM::sharedDM();
    if (dm->coin >= 1) {
        // Three outcomes: nullopt goes on to the usual confirmation, a popup is shown in its
        // place, and a null pointer shows nothing but still lets show() clear the wait flag.
        std::optional<eng::Ptr<eng::Node>> own = caller_.confirmStep ? caller_.confirmStep() : std::nullopt;
        if (own) {
            if (!caller_.soundOnConfirmOnly) playStartSound();
            show(std::move(*own), host());
            return;
        }
        playStartSound();
        // The confirmation may outlive a screen that leaves under it: the action then does nothing.
        eng::WeakPtr<eng::Node> owner = owner_;
        show(EcoinView::create(caller_.text,
                               [owner, action = caller_.action] {
                                   if (owner.get() && action) action();
                               }),
             host());
        return;
    }
    if (!caller_.soundOnConfirmOnly) playStartSound();
    if (refresh && caller_.refresh) {
        // Once sent, the flag stays up until the answer. If nothing was sent no answer will come,
        // so it is lowered here; otherwise later taps would be refused.
        if (!post(QVRequest("%s/enemy/coin"))) waiting_ = false;
        return;
    }
    eng::Node* on = caller_.offerOnOwner ? owner_.get() : host();
    // The first item in stock wins: with none of 802 and three of 808, the offer names 808.
    for (const CoinItem& item : kCoinItems) {
        if (dm->getItemCount(2, item.id) < 1) continue;
        const int id = item.id;
        eng::WeakPtr<eng::Node> owner = owner_;
        show(AlertView::createYN(QV::formatCs(kMsgUseItem, item.name),
                                 [this, owner, id] {
                                     // The owner is tested before `this` is used, because the
                                     // check is a member of that screen and goes with it.
                                     if (owner.get()) useCoinItem(id);
                                 }),
             on);
        return;
    }
    show(AlertView::create(kMsgNoCoin), on);
}

void RaidCoinCheck::playStartSound() const {
    if (caller_.startSound) QVSM::playEffect(caller_.startSound);
}

void RaidCoinCheck::show(eng::Ptr<eng::Node> view, eng::Node* on) {
    // With no view or no place for it, the timer below still runs and frees the next tap.
    if (on && view) on->addChild(view.get(), caller_.depth, caller_.tag);
    waitThenClear();
}

void RaidCoinCheck::waitThenClear() {
    eng::Node* owner = owner_.get();
    if (!owner) return;
    owner->scheduleOnce(
        waitKey_, [this](float) { waiting_ = false; }, kWaitSeconds);
}

void RaidCoinCheck::useCoinItem(int id) {
    if (hubBusy() || !owner_.get()) return;
    post(QVRequest("%s/item/used", "i=" + std::to_string(id)));
}

bool RaidCoinCheck::post(QVRequest request) {
    eng::Node* owner = owner_.get();
    if (!owner) return false;
    // The reply belongs to the calling screen: once it has left, the answer changes nothing. The
    // wait flag falls on every answer, the failures the frame shows included.
    request.screen(owner).onFailed([this] { waiting_ = false; });
    if (!caller_.hubRequests) request.withoutHubBusy().overlay(QVRequest::Overlay::None);
    if (caller_.onFailureOk) request.onFailures(QVRequest::Failure::Close).closeWith(caller_.onFailureOk);
    return QVHttp::request(host(), std::move(request), [this](QVReply& reply) { return compRequest(reply); });
}

bool RaidCoinCheck::compRequest(QVReply& reply) {
    eng::Node* layer = reply.layer();
    QVDM* dm = QVDM::sharedDM();
    if (reply.is("COIN_OK")) {
        dm->setUser(reply["usr"]);
        takeCoins(reply.root());
        // Must be lowered before the check runs again, since check() returns at once while it is
        // set. With 0 coins held and 1 in the reply, check(false) then reaches the confirmation;
        // still at 0, it goes on to the item offer instead of asking the server again.
        waiting_ = false;
        if (caller_.onRefreshed) caller_.onRefreshed();
        if (caller_.recheck)
            caller_.recheck();
        else
            check(false);
        return true;
    }
    if (reply.is("USE_OK")) {
        dm->setUser(reply["usr"]);
        QVSM::playEffect("SE022.caf");
        dm->setItemCounts(reply["item"]);
        if (eng::Ptr<AlertView> alert = AlertView::show(layer, kMsgUsed, {}, caller_.depth))
            alert->setTag(caller_.tag);
        takeCoins(reply.root());
        if (caller_.onItemUsed) caller_.onItemUsed();
        waitThenClear();
        return true;
    }
    // With useNgIsMismatch set, this code falls through to the handling of unknown replies below.
    if (reply.is("USE_NG") && !caller_.useNgIsMismatch) {
        dm->setUser(reply["usr"]);
        QVSM::playEffect("SE010.caf");
        if (eng::Ptr<AlertView> alert = AlertView::show(layer, kMsgUseFailed, {}, caller_.depth))
            alert->setTag(caller_.tag);
        waitThenClear();
        return true;
    }
    waiting_ = false;
    // False hands the reply back as not handled; with a failure action set, the error dialog is
    // shown here and its OK runs that action.
    if (!caller_.onFailureOk) return false;
    QVHttp::error(layer, QVHttp::kMsgMismatch, caller_.onFailureOk);
    return true;
}
