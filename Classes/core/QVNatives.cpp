/*
 * Connects named native callbacks to methods of the shared delegate. registerAll pairs each name
 * with a small lambda, add wraps it for the engine, and arg picks out the texts by position.
 */
#include "core/QVNatives.h"

#include <string>
#include <vector>

#include "core/QVDelegate.h"
#include "eng/JavaNatives.h"

namespace {

using Args = std::vector<std::string>;

std::string arg(const Args& args, size_t i) {
    return i < args.size() ? args[i] : std::string();
}

// The delegate is looked up at each callback, not at registration, so registering before it exists
// is fine. `call` is captured by copy because the wrapper outlives this function.
template <class F> void add(const char* name, F call) {
    eng::JavaNatives::registerNative(name, [call](const Args& args) {
        if (QVDelegate* delegate = QVDelegate::sharedDelegate()) call(*delegate, args);
    });
}

} // namespace

void QVNatives::registerAll() {
    add(kPurchaseSuccess,
        [](QVDelegate& d, const Args& a) { d.finishPurchaseSuccess(arg(a, 0), arg(a, 1)); });
    add(kPurchaseFailed, [](QVDelegate& d, const Args&) { d.finishPurchaseFailed(); });
    add(kPurchaseFailedWithMessage,
        [](QVDelegate& d, const Args& a) { d.finishPurchaseFailedWithMessage(arg(a, 0)); });
    add(kNotification, [](QVDelegate& d, const Args& a) { d.didReceiveRemoteNotification(arg(a, 0)); });
    add(kDeviceToken,
        [](QVDelegate& d, const Args& a) { d.didRegisterForRemoteNotificationsWithDeviceToken(arg(a, 0)); });
    add(kLobiRoom, [](QVDelegate& d, const Args& a) { d.lobiGoEnemyRoom(arg(a, 0)); });
}
