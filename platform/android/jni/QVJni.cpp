// The library's JNI entry: keeps the VM, installs the JNI Java bridge and registers the natives
// on the activity class named by the build. Each native copies its Java strings and hands them
// to the natives the game registered with the engine.
#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "JniJavaBridge.h"
#include "app/QVApp.h"
#include "core/BuildConfig.h"
#include "core/QVNatives.h"
#include "eng/JavaNatives.h"
#include "eng/Log.h"

namespace {

JavaVM* gVm = nullptr;

// Copies a Java string into a std::string. A null string, or characters the VM cannot supply,
// gives an empty one, so receivers cannot tell null from empty. The copy is made before the
// release, after which the characters are no longer valid.
std::string text(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) return {};
    std::string out(chars);
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

// The name is the same constant under which the method is registered in JNI_OnLoad, so one
// constant ties the Java method to its receiver.
void deliver(const char* name, std::vector<std::string> args) {
    eng::JavaNatives::deliver(name, args);
}

void purchaseSuccess(JNIEnv* env, jobject, jstring receipt, jstring signature) {
    deliver(QVNatives::kPurchaseSuccess, {text(env, receipt), text(env, signature)});
}
void purchaseFailed(JNIEnv*, jobject) {
    deliver(QVNatives::kPurchaseFailed, {});
}
void purchaseFailedWithMessage(JNIEnv* env, jobject, jstring message) {
    deliver(QVNatives::kPurchaseFailedWithMessage, {text(env, message)});
}
void notification(JNIEnv* env, jobject, jstring t) {
    deliver(QVNatives::kNotification, {text(env, t)});
}
void deviceToken(JNIEnv* env, jobject, jstring t) {
    deliver(QVNatives::kDeviceToken, {text(env, t)});
}
void lobiRoom(JNIEnv* env, jobject, jstring id) {
    deliver(QVNatives::kLobiRoom, {text(env, id)});
}

// JNI descriptor of a method that takes one String and returns nothing; four of the natives below
// share it.
constexpr const char* kOneText = "(Ljava/lang/String;)V";

} // namespace

// Runs when Java loads the library. The screens are registered first, before any step that can
// return early.
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    gVm = vm;
    QVApp::registerScreens();
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    std::string path(BuildConfig::kActivityClass);
    jclass local = env->FindClass(path.c_str());
    if (!local) {
        // The failed lookup leaves a Java exception pending, which must be cleared before
        // returning. The version is still returned, so the library loads, but without natives or
        // Java bridge; JNI_ERR would make the load itself fail.
        env->ExceptionClear();
        eng::logLine("QVJni", "activity class not found");
        return JNI_VERSION_1_6;
    }
    // The local reference ends when this function returns, while the bridge keeps the class for
    // later calls, so it needs a global one.
    auto activity = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);

    // Each descriptor must match the parameters of its C++ function after the first two, as the VM
    // checks it against the Java method but cannot check the function behind the pointer. The
    // casts drop const because some jni.h headers declare these fields as plain char*.
    const JNINativeMethod natives[] = {
        {const_cast<char*>(QVNatives::kPurchaseSuccess),
         const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&purchaseSuccess)},
        {const_cast<char*>(QVNatives::kPurchaseFailed), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&purchaseFailed)},
        {const_cast<char*>(QVNatives::kPurchaseFailedWithMessage), const_cast<char*>(kOneText),
         reinterpret_cast<void*>(&purchaseFailedWithMessage)},
        {const_cast<char*>(QVNatives::kNotification), const_cast<char*>(kOneText),
         reinterpret_cast<void*>(&notification)},
        {const_cast<char*>(QVNatives::kDeviceToken), const_cast<char*>(kOneText),
         reinterpret_cast<void*>(&deviceToken)},
        {const_cast<char*>(QVNatives::kLobiRoom), const_cast<char*>(kOneText),
         reinterpret_cast<void*>(&lobiRoom)},
    };
    // Registration fails if the activity lacks one of these native methods. The exception is
    // cleared and the bridge is installed all the same, so calls from the game into Java remain
    // possible.
    if (env->RegisterNatives(activity, natives, sizeof natives / sizeof natives[0]) != JNI_OK) {
        env->ExceptionClear();
        eng::logLine("QVJni", "registering the natives failed");
    }
    eng::JavaBridge::set(std::make_shared<JniJavaBridge>(vm, activity, path));
    return JNI_VERSION_1_6;
}
