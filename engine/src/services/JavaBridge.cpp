#include "eng/JavaBridge.h"

#include "eng/RecordingJavaBridge.h"

namespace eng {

namespace {
std::shared_ptr<JavaBridge>& slot() {
    static std::shared_ptr<JavaBridge> bridge;
    return bridge;
}
} // namespace

// Off the phone there is no Java side: the default records the calls.
JavaBridge& JavaBridge::get() {
    auto& b = slot();
    if (!b) b = std::make_shared<RecordingJavaBridge>();
    return *b;
}

// nullptr restores a fresh recording default.
void JavaBridge::set(std::shared_ptr<JavaBridge> bridge) {
    slot() = std::move(bridge);
}

} // namespace eng
