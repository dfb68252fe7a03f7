/*
 * Turns each call into a static JNI call on the activity class. Methods with one text go through
 * callText, or through callTextForOne when the caller needs a yes or no; openLobi has no argument
 * and calls the bridge itself.
 */
#include "core/QVGC.h"

#include "core/BuildConfig.h"
#include "eng/JavaBridge.h"

namespace {

// JNI descriptors: one String argument, returning void (V) or int (I). They must match the Java
// declaration exactly, or the method is not found.
constexpr const char* kTextToVoid = "(Ljava/lang/String;)V";
constexpr const char* kTextToInt = "(Ljava/lang/String;)I";

void callText(const char* method, std::string_view text) {
    eng::JavaBridge::get().callStaticVoid(QVGC::activityClass(), method, kTextToVoid, {std::string(text)});
}

bool callTextForOne(const char* method, std::string_view text) {
    std::optional<int> answer =
        eng::JavaBridge::get().callStaticInt(QVGC::activityClass(), method, kTextToInt, {std::string(text)});
    // An empty answer and any number but 1 both give false, so callers cannot tell them apart.
    return answer && *answer == 1;
}

} // namespace

std::string QVGC::activityClass() {
    return std::string(BuildConfig::kActivityClass);
}

void QVGC::startPurchase(std::string_view productId) {
    callText("startPurchase", productId);
}
void QVGC::openWebView(std::string_view url) {
    callText("openWebView", url);
}
void QVGC::openURL(std::string_view url) {
    callText("openURL", url);
}
void QVGC::openAppReview() {
    callText("openURL", BuildConfig::kStoreUrl);
}
bool QVGC::openLine(std::string_view text) {
    return callTextForOne("openLine", text);
}

void QVGC::openLobi() {
    eng::JavaBridge::get().callStaticVoid(activityClass(), "openLobi", "()V", {});
}

bool QVGC::setClipBoard(std::string_view text) {
    return callTextForOne("setClipBoard", text);
}
void QVGC::openTwitter(std::string_view text, std::string_view) {
    callText("openTwitter", text);
}
void QVGC::openFaceBook(std::string_view, std::string_view) {}
void QVGC::openLocalView(std::string_view path) {
    callText("openLocalView", path);
}
