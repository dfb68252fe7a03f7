// The Java side's callbacks by their native names, registered with the engine at launch. Each
// hands its texts to QVDelegate::sharedDelegate() and does nothing when there is none; a missing
// argument reads as the empty text.
#pragma once

class QVNatives {
  public:
    QVNatives() = delete;
    static constexpr const char* kPurchaseSuccess = "nativeFinishPurchaseSuccess";
    static constexpr const char* kPurchaseFailed = "nativeFinishPurchaseFailed";
    static constexpr const char* kPurchaseFailedWithMessage = "nativeFinishPurchaseFailedWithMessage";
    static constexpr const char* kNotification = "nativeDidReceiveNotification";
    static constexpr const char* kDeviceToken = "nativeDidRegisterNotificationsWithDeviceToken";
    static constexpr const char* kLobiRoom = "nativeLobiGoEnemyRoom";

    static void registerAll();
};
