/*
 * Sets up an isolated engine for a test and drives it frame by frame. Construction resets the
 * engine singletons, creates a temporary writable directory and installs a manual clock, a seeded
 * random source and recording or fake services; destruction undoes this. Time moves only through
 * stepFrames, on which the waiting, tapping and dragging helpers are built. Scene lookups are
 * handed to SceneQuery, and the taps by text or picture combine such a lookup with a tap.
 */
#include "eng/testing/Harness.h"
#include "eng/testing/SceneQuery.h"

#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "eng/AssetCatalog.h"
#include "eng/Clock.h"
#include "eng/Director.h"
#if __has_include("eng/FakeHttpClient.h")
#include "eng/FakeHttpClient.h"
#define QV_HAVE_FAKE_HTTP 1
#endif
#include "eng/FileUtils.h"
#include "eng/HttpClient.h"
#include "eng/Random.h"
#include "eng/RecordingAudio.h"
#include "eng/RecordingJavaBridge.h"
#include "eng/SpriteFrameCache.h"
#include "eng/Transition.h"
#include "eng/UserDefault.h"

namespace eng::test {

Harness::Harness() {
    Director::resetInstance();
    FileUtils::resetInstance();
    AssetCatalog::resetInstance();
    SpriteFrameCache::resetInstance();
    char tmpl[] = "/tmp/qvtest-XXXXXX";
    // mkdtemp overwrites the X characters in place, so the template must be a writable array. If
    // it fails, writable_ keeps its prior value and gets no trailing slash.
    if (char* d = mkdtemp(tmpl)) writable_ = std::string(d) + "/";
    FileUtils::getInstance().setWritablePath(writable_);
    UserDefault::resetInstance();
    clock_ = std::make_shared<ManualClock>();
    Clock::set(clock_);
    Random::set(std::make_shared<SeededRandom>());
#ifdef QV_HAVE_FAKE_HTTP
    http_ = std::make_shared<FakeHttpClient>();
    HttpClient::set(http_);
#endif
    audio_ = std::make_shared<RecordingAudio>();
    Audio::set(audio_);
    java_ = std::make_shared<RecordingJavaBridge>();
    JavaBridge::set(java_);
    // Replies reach their handlers at the start of a frame, as on the phone.
    director().addFrameStartHook([] { HttpClient::get().deliver(); });
}

Harness::~Harness() {
    // The director is reset first, while the test services are still installed, so code that runs
    // during its teardown can still reach them.
    Director::resetInstance();
    HttpClient::set(nullptr);
    Audio::set(nullptr);
    JavaBridge::set(nullptr);
    Clock::set(nullptr);
    Random::set(nullptr);
    UserDefault::resetInstance();
    AssetCatalog::resetInstance();
    SpriteFrameCache::resetInstance();
    FileUtils::resetInstance();
    if (!writable_.empty()) {
        // With an error code, a failed removal is not thrown as a filesystem error; an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(writable_, ec);
    }
}

void Harness::stepFrames(int n) {
    for (int i = 0; i < n; ++i) {
        // The clock moves before the loop runs, so code in the frame already reads the new time.
        clock_->advance(kFrame);
        director().mainLoop(kFrame);
    }
}

void Harness::advance(float seconds) {
    // The small subtraction absorbs float error: a ratio of 30.00005 gives 30 frames, not 31.
    int frames = static_cast<int>(std::ceil(seconds / kFrame - 1e-4f));
    stepFrames(frames);
}

bool Harness::runUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        stepFrames(1);
    }
    // One last check covers the final step: with maxFrames 3 there are up to four checks and three
    // steps, and with 0 a single check and no step.
    return pred();
}

void Harness::run(const Ptr<Scene>& scene) {
    director().runWithScene(scene);
    stepFrames(1);
}

Node* Harness::stage() const {
    return SceneQuery::stage();
}

void Harness::touchDown(Vec2 p, int finger) {
    director().getTouchDispatcher().touchBegan(finger, p);
}
void Harness::touchMove(Vec2 p, int finger) {
    director().getTouchDispatcher().touchMoved(finger, p);
}
void Harness::touchUp(Vec2 p, int finger) {
    director().getTouchDispatcher().touchEnded(finger, p);
}

void Harness::tap(Vec2 p) {
    touchDown(p);
    touchUp(p);
    stepFrames(1);
}

void Harness::drag(Vec2 from, Vec2 to, float seconds) {
    // At least one frame runs, so a drag of zero seconds still sends a move to its end point. With
    // four frames the moves land at 1/4, 1/2, 3/4 and the whole of the path.
    int frames = std::max(1, static_cast<int>(std::ceil(seconds / kFrame)));
    touchDown(from);
    for (int i = 1; i <= frames; ++i) {
        float t = static_cast<float>(i) / frames;
        touchMove(from + (to - from) * t);
        stepFrames(1);
    }
    touchUp(to);
    stepFrames(1);
}

bool Harness::isShown(const Node* n) {
    return SceneQuery::isShown(n);
}
std::vector<Node*> Harness::visibleNodes() const {
    return SceneQuery::visibleNodes();
}
std::vector<std::string> Harness::visibleTexts() const {
    return SceneQuery::visibleTexts();
}
Node* Harness::findText(std::string_view contains) const {
    return SceneQuery::findText(contains);
}
Node* Harness::findPicture(std::string_view name) const {
    return SceneQuery::findPicture(name);
}
Node* Harness::byTagPath(std::initializer_list<int> tags) const {
    return SceneQuery::byTagPath(tags);
}
Vec2 Harness::worldCenter(const Node* n) {
    return SceneQuery::worldCenter(n);
}
std::string Harness::dump() const {
    return SceneQuery::dump();
}

// True means that a matching node was found and tapped at its centre, not that the node reacted.
// Without a match no frame is stepped.
bool Harness::tapText(std::string_view text) {
    Node* n = findText(text);
    if (!n) return false;
    tap(worldCenter(n));
    return true;
}

bool Harness::tapPicture(std::string_view name) {
    Node* n = findPicture(name);
    if (!n) return false;
    tap(worldCenter(n));
    return true;
}

} // namespace eng::test
