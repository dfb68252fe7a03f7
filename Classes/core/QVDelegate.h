// The one receiver of the Java side's callbacks; it passes them to the hub while the hub runs
// and drops them otherwise. Two exceptions: the device token is always stored, and a purchase
// success that arrives while no hub runs is kept and handed to the next hub (the player has
// paid). The application delegate derives from it; it lives as long as the process.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/QVDelegateProtcol.h"

class QVDelegate : public QVDelegateProtcol {
  public:
    static constexpr const char* kDeviceTokenKey = "QV_AUTH_DTOKEN";
    // Seconds between a failure report and the hub's failure dialog.
    static constexpr float kFailureDelay = 0.1f;

    QVDelegate();
    ~QVDelegate() override;
    QVDelegate(const QVDelegate&) = delete;
    QVDelegate& operator=(const QVDelegate&) = delete;

    // The instance, or null before it is made.
    static QVDelegate* sharedDelegate() { return m_mySingleton; }

    void didRegisterForRemoteNotificationsWithDeviceToken(const std::string& token) override;
    void didReceiveRemoteNotification(const std::string& text) override;
    void finishPurchaseSuccess(const std::string& receipt, const std::string& signature) override;
    void finishPurchaseFailed() override;
    void finishPurchaseFailedWithMessage(std::string message) override;
    void lobiGoEnemyRoom(const std::string& roomId) override;

    // Hands a kept purchase to the hub when it runs now; the hub calls it once it is on stage.
    static void handKeptPurchase();
    bool hasKeptPurchase() const { return !keptPurchases_.empty(); }

    // A chat link's room id: the decimal number at the start of the text, 0 when it does not
    // begin with one or the number does not fit an int.
    static int parseRoomId(std::string_view text);

  private:
    struct Purchase {
        std::string receipt, signature;
    };
    static QVDelegate* m_mySingleton;
    std::vector<Purchase> keptPurchases_; // each paid, oldest first
};
