// The Java bridge on the phone: static methods of the activity class looked up through JNI.
// A method that is not found (or throws) is cleared and answered as "not found".
#pragma once
#include <jni.h>

#include "eng/JavaBridge.h"

class JniJavaBridge : public eng::JavaBridge {
  public:
    // `activity` is a global reference to the activity class, used for calls naming it.
    JniJavaBridge(JavaVM* vm, jclass activity, std::string activityPath)
        : vm_(vm), activity_(activity), activityPath_(std::move(activityPath)) {}

    bool callStaticVoid(const std::string& className, const std::string& method, const std::string& signature,
                        const std::vector<std::string>& args) override;
    std::optional<int> callStaticInt(const std::string& className, const std::string& method,
                                     const std::string& signature,
                                     const std::vector<std::string>& args) override;

  private:
    // Finds the class and the method and makes the string arguments; false when not found.
    struct Call {
        JNIEnv* env = nullptr;
        jclass cls = nullptr;
        bool localClass = false;
        jmethodID id = nullptr;
        std::vector<jvalue> args;
        ~Call();
    };
    bool prepare(Call& call, const std::string& className, const std::string& method,
                 const std::string& signature, const std::vector<std::string>& args);
    JavaVM* vm_;
    jclass activity_;
    std::string activityPath_;
};
