/*
 * Handles the callbacks by looking up QVHub::running() when one arrives, so no hub is remembered
 * in a member. A purchase success goes straight to that hub or into keptPurchases_, which
 * handKeptPurchase empties later. Failures take a slower path: they restart the frame loop and let
 * a timer on the hub's node report them after kFailureDelay.
 */
#include "core/QVDelegate.h"

#include "eng/Director.h"

#include <charconv>

#include "core/QVHub.h"
#include "eng/Log.h"
#include "eng/Node.h"
#include "eng/UserDefault.h"

QVDelegate* QVDelegate::m_mySingleton = nullptr;

namespace {

// A broken singleton contract is a programming error, reported without stopping the program.
void assertion(const char* operation, int line) {
    eng::logLine("QVDelegate", std::string("assertion failed: ") + __FILE__ + ", " + operation + ", line " +
                                   std::to_string(line));
}

} // namespace

QVDelegate::QVDelegate() {
    // A second instance is refused: the first keeps receiving the callbacks.
    if (m_mySingleton) {
        assertion("QVDelegate", __LINE__);
        return;
    }
    m_mySingleton = this;
}

// Only the registered instance clears the pointer, so destroying a refused second one leaves the
// first in place.
QVDelegate::~QVDelegate() {
    if (m_mySingleton == this)
        m_mySingleton = nullptr;
    else if (m_mySingleton)
        assertion("~QVDelegate", __LINE__);
}

void QVDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const std::string& token) {
    eng::UserDefault& settings = eng::UserDefault::getInstance();
    settings.setStringForKey(kDeviceTokenKey, token);
    settings.flush();
}

void QVDelegate::didReceiveRemoteNotification(const std::string& text) {
    if (QVHub* hub = QVHub::running()) hub->setPushInfo(text);
}

void QVDelegate::finishPurchaseSuccess(const std::string& receipt, const std::string& signature) {
    if (QVHub* hub = QVHub::running()) {
        hub->finishPurchaseSuccess(receipt, signature);
        return;
    }
    // Appended at the back, so handKeptPurchase passes purchases on in the order they came.
    keptPurchases_.push_back(Purchase{receipt, signature});
}

void QVDelegate::finishPurchaseFailed() {
    QVHub* hub = QVHub::running();
    if (!hub) return;
    // The hub's lock stopped the frame loop; without this the failure would never show.
    eng::director().startAnimation();
    hub->hubNode()->scheduleOnce(
        "purchaseFailed", [hub](float) { hub->finishPurchaseFailed(); }, kFailureDelay);
}

void QVDelegate::finishPurchaseFailedWithMessage(std::string message) {
    if (message.empty()) {
        finishPurchaseFailed();
        return;
    }
    QVHub* hub = QVHub::running();
    if (!hub) return;
    // Stored before scheduling, because the delayed call takes no text and shows what the hub has
    // kept.
    hub->setPurchaseFailureMessage(std::move(message));
    eng::director().startAnimation();
    hub->hubNode()->scheduleOnce(
        "purchaseFailedWithMessage", [hub](float) { hub->finishPurchaseFailedWithMessage(); }, kFailureDelay);
}

void QVDelegate::lobiGoEnemyRoom(const std::string& roomId) {
    if (QVHub* hub = QVHub::running()) hub->setPendingRoomId(parseRoomId(roomId));
}

void QVDelegate::handKeptPurchase() {
    QVDelegate* self = m_mySingleton;
    if (!self || self->keptPurchases_.empty()) return;
    // Checked before the list is touched: with no hub running, the purchases stay kept for a later
    // call.
    QVHub* hub = QVHub::running();
    if (!hub) return;
    // Emptied into a local first, so a callback that adds or hands over purchases during the loop
    // cannot disturb it or deliver one twice.
    std::vector<Purchase> kept = std::move(self->keptPurchases_);
    self->keptPurchases_.clear();
    for (const Purchase& p : kept) hub->finishPurchaseSuccess(p.receipt, p.signature);
}

int QVDelegate::parseRoomId(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t' || text[start] == '\n')) ++start;
    int value = 0;
    // from_chars skips no blanks itself, hence the loop above, and it stops at the first
    // non-digit: " 42abc" gives 42. It takes a minus sign but no plus, so "+42" gives 0, as do
    // "abc" and "99999999999".
    auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
    (void)end;
    return error == std::errc() ? value : 0;
}
