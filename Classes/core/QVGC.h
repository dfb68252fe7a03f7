// Calls into the app's Java side: static methods of the activity class. A method that the Java
// side lacks makes the call do nothing (and answer false where a result is expected).
#pragma once
#include <string>
#include <string_view>

class QVGC {
  public:
    QVGC() = delete;

    // The JNI path of the activity class (a setting of the build).
    static std::string activityClass();

    static void startPurchase(std::string_view productId);
    static void openWebView(std::string_view url);
    static void openURL(std::string_view url);
    // The app's page in the phone's store.
    static void openAppReview();
    // Shares the text through LINE; true when the Java side answered 1.
    static bool openLine(std::string_view text);
    static void openLobi();
    // True when the Java side answered 1.
    static bool setClipBoard(std::string_view text);
    // Only the text reaches the Java side.
    static void openTwitter(std::string_view text, std::string_view url);
    // Does nothing: there is no Java method for it.
    static void openFaceBook(std::string_view text, std::string_view url);
    static void openLocalView(std::string_view path);
};
