// The Java side's callbacks, as the natives hand them over (main thread, texts copied).
#pragma once
#include <string>

class QVDelegateProtcol {
  public:
    virtual ~QVDelegateProtcol() = default;
    virtual void didRegisterForRemoteNotificationsWithDeviceToken(const std::string& token) = 0;
    virtual void didReceiveRemoteNotification(const std::string& text) = 0;
    virtual void finishPurchaseSuccess(const std::string& receipt, const std::string& signature) = 0;
    virtual void finishPurchaseFailed() = 0;
    virtual void finishPurchaseFailedWithMessage(std::string message) = 0;
    virtual void lobiGoEnemyRoom(const std::string& roomId) = 0;
};
