// The frame-stepping fixture of every screen test: a fresh director with the headless renderer,
// a temporary writable folder, fakes for the platform services and a manual clock.
// Taps go through the real touch dispatcher; queries read the visible tree.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "eng/Node.h"
#include "eng/Types.h"

namespace eng {
class FakeHttpClient;
class ManualClock;
class RecordingAudio;
class RecordingJavaBridge;
class Scene;
} // namespace eng

namespace eng::test {

class Harness {
  public:
    static constexpr float kFrame = 1.0f / 60;

    Harness();
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // --- time ---
    void stepFrames(int n);
    // Steps whole frames of 1/60 s until `seconds` of game time have passed.
    void advance(float seconds);
    // Steps until pred() holds; false after maxFrames without it.
    bool runUntil(const std::function<bool()>& pred, int maxFrames = 600);
    ManualClock& clock() { return *clock_; }

    // --- the platform fakes, installed for the harness's lifetime ---
    FakeHttpClient& http() { return *http_; }
    RecordingAudio& audio() { return *audio_; }
    RecordingJavaBridge& java() { return *java_; }

    // --- scenes ---
    // Runs the scene and steps one frame so that it is on stage.
    void run(const Ptr<Scene>& scene);
    // The scene on stage; during a transition, the new one.
    Node* stage() const;

    // --- touches, at design points (origin bottom left) ---
    void touchDown(Vec2 p, int finger = 0);
    void touchMove(Vec2 p, int finger = 0);
    void touchUp(Vec2 p, int finger = 0);
    void tap(Vec2 p);
    void tap(float x, float y) { tap(Vec2(x, y)); }
    void drag(Vec2 from, Vec2 to, float seconds);
    // Taps the centre of the visible label whose text contains `text`; false when none shows it.
    bool tapText(std::string_view text);
    // Taps the centre of the topmost visible node showing picture or frame `name`.
    bool tapPicture(std::string_view name);

    // --- the visible tree ---
    // Visible: every visible flag up to the stage set and a displayed opacity above 0.
    static bool isShown(const Node* n);
    std::vector<Node*> visibleNodes() const;
    std::vector<std::string> visibleTexts() const;
    Node* findText(std::string_view contains) const;
    bool hasText(std::string_view contains) const { return findText(contains) != nullptr; }
    Node* findPicture(std::string_view name) const;
    // Follows tags from the stage: {100, 50} is the child tagged 50 of the stage's child tagged 100.
    Node* byTagPath(std::initializer_list<int> tags) const;
    // One node a line: kind, tag, depth, position, text or picture.
    std::string dump() const;
    // Centre of a node's content in world (design) points.
    static Vec2 worldCenter(const Node* n);

    const std::string& writablePath() const { return writable_; }

  private:
    std::shared_ptr<ManualClock> clock_;
    std::shared_ptr<FakeHttpClient> http_;
    std::shared_ptr<RecordingAudio> audio_;
    std::shared_ptr<RecordingJavaBridge> java_;
    std::string writable_;
};

} // namespace eng::test
