// Test-only natives of the Java driver: set the game up headless and read back what the
// callbacks did.
#include <jni.h>

#include <string>

#include "core/QVDM.h"
#include "core/QVGC.h"
#include "eng/Director.h"
#include "eng/FileUtils.h"
#include "eng/UserDefault.h"
#include "hub/MainScene.h"
#include "startup/AppDelegate.h"

namespace {
AppDelegate* gApp = nullptr;
}

extern "C" {

// The writable path is set before the defaults are reset and the delegate is made, so both follow
// the driver's directory.
JNIEXPORT void JNICALL Java_QvProbe_setUp(JNIEnv* env, jclass, jstring writable) {
    const char* dir = env->GetStringUTFChars(writable, nullptr);
    eng::FileUtils::getInstance().setWritablePath(dir);
    env->ReleaseStringUTFChars(writable, dir);
    eng::UserDefault::resetInstance();
    // The delegate is made on the first call and kept for the process; a later setUp changes the
    // directory and defaults but not the delegate.
    if (!gApp) gApp = new AppDelegate();
}

JNIEXPORT void JNICALL Java_QvProbe_runHub(JNIEnv*, jclass) {
    eng::director().runWithScene(MainScene::scene().get());
    eng::director().mainLoop(1.0f / 60);
}

// Changes the manager's record of the scene kind alone; the hub itself stays on the stage.
JNIEXPORT void JNICALL Java_QvProbe_leaveHub(JNIEnv*, jclass) {
    QVDM::sharedDM()->sceneKind = QVDM::kSceneStartup;
}

JNIEXPORT jstring JNICALL Java_QvProbe_deviceToken(JNIEnv* env, jclass) {
    return env->NewStringUTF(eng::UserDefault::getInstance().getStringForKey("QV_AUTH_DTOKEN").c_str());
}

// Answers false before setUp has made the delegate.
JNIEXPORT jboolean JNICALL Java_QvProbe_hasKeptPurchase(JNIEnv*, jclass) {
    return gApp && gApp->hasKeptPurchase();
}

// Answers -100 when no scene is running or the scene has no hub under its tag, so the driver can
// tell that from the hub's own value.
JNIEXPORT jint JNICALL Java_QvProbe_pendingRoomId(JNIEnv*, jclass) {
    eng::Scene* scene = eng::director().getRunningScene();
    auto* hub = scene ? dynamic_cast<MainScene*>(scene->getChildByTag(QVHub::kHubTag)) : nullptr;
    return hub ? hub->pendingRoomId() : -100;
}

JNIEXPORT jboolean JNICALL Java_QvProbe_openLine(JNIEnv* env, jclass, jstring text) {
    const char* chars = env->GetStringUTFChars(text, nullptr);
    bool ok = QVGC::openLine(chars);
    env->ReleaseStringUTFChars(text, chars);
    return ok;
}

// Methods that the activity lacks: nothing happens and no Java exception is left pending.
JNIEXPORT jboolean JNICALL Java_QvProbe_callMissing(JNIEnv* env, jclass) {
    // True needs both a refused clipboard call and no pending exception; the final check also
    // covers one left by openLocalView.
    QVGC::openLocalView("missing");
    bool clip = QVGC::setClipBoard("x");
    return !clip && !env->ExceptionCheck();
}

JNIEXPORT void JNICALL Java_QvProbe_startPurchase(JNIEnv* env, jclass, jstring id) {
    const char* chars = env->GetStringUTFChars(id, nullptr);
    // The characters are valid only until the release, so the call comes first.
    QVGC::startPurchase(chars);
    env->ReleaseStringUTFChars(id, chars);
}

} // extern "C"
