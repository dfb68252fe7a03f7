/*
 * Calls static Java methods by name through JNI, with strings as arguments. Each call fills a
 * local Call in prepare with the thread's environment, the class, the method id and the argument
 * strings, then invokes Java from those fields. The Call's destructor frees the local references
 * on every way out, even when prepare stopped halfway. Exceptions are cleared as they arise,
 * because JNI forbids most calls while one is pending.
 */
#include "JniJavaBridge.h"

namespace {

bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

} // namespace

JniJavaBridge::Call::~Call() {
    if (!env) return;
    // References are deleted here because a native thread that does not return to Java would
    // otherwise pile them up.
    for (jvalue& v : args)
        if (v.l) env->DeleteLocalRef(v.l);
    // The activity class is a global reference owned elsewhere, so only a class found by FindClass
    // is deleted.
    if (localClass && cls) env->DeleteLocalRef(cls);
}

bool JniJavaBridge::prepare(Call& call, const std::string& className, const std::string& method,
                            const std::string& signature, const std::vector<std::string>& args) {
    // GetEnv fails on a thread that is not attached to the VM; env then stays null and the
    // destructor does nothing.
    if (vm_->GetEnv(reinterpret_cast<void**>(&call.env), JNI_VERSION_1_6) != JNI_OK) return false;
    JNIEnv* env = call.env;
    // Using the kept class avoids FindClass, which on a natively created thread searches the
    // system class loader and misses the app's classes.
    if (className == activityPath_ && activity_) {
        call.cls = activity_;
    } else {
        call.cls = env->FindClass(className.c_str());
        call.localClass = true;
        if (clearException(env) || !call.cls) return false;
    }
    call.id = env->GetStaticMethodID(call.cls, method.c_str(), signature.c_str());
    if (clearException(env) || !call.id) return false;
    for (const std::string& a : args) {
        jvalue v{};
        v.l = env->NewStringUTF(a.c_str());
        if (clearException(env) || !v.l) return false;
        call.args.push_back(v);
    }
    return true;
}

bool JniJavaBridge::callStaticVoid(const std::string& className, const std::string& method,
                                   const std::string& signature, const std::vector<std::string>& args) {
    Call call;
    if (!prepare(call, className, method, signature, args)) return false;
    // A method that throws has still been found and called, so the answer stays true.
    call.env->CallStaticVoidMethodA(call.cls, call.id, call.args.data());
    clearException(call.env);
    return true;
}

std::optional<int> JniJavaBridge::callStaticInt(const std::string& className, const std::string& method,
                                                const std::string& signature,
                                                const std::vector<std::string>& args) {
    Call call;
    if (!prepare(call, className, method, signature, args)) return std::nullopt;
    jint result = call.env->CallStaticIntMethodA(call.cls, call.id, call.args.data());
    // The returned value means nothing after a throw, so the exception is checked before it is
    // used.
    if (clearException(call.env)) return std::nullopt;
    return static_cast<int>(result);
}
