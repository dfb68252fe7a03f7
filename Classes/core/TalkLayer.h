// The guide's talk: her figure bobbing beside a cloud of puffs over a dimmed screen, and one
// speech balloon (or a pointing hand) at a time. It keeps no script: its delegate decides every
// step. While it is on stage it claims every touch.
#pragma once
#include <string_view>

#include "core/TalkLayerDelegate.h"
#include "eng/Scene.h"
#include "eng/Weak.h"

class TalkLayer : public eng::Layer {
  public:
    static constexpr int kDimTag = 1;
    static constexpr int kGuideTag = 2;
    static constexpr int kBalloonTag = 10; // the current balloon or hand
    static constexpr int kDefaultPriority = -170;
    static constexpr float kReadyDelay = 0.4f; // seconds after a text or hand before taps count

    static eng::Ptr<TalkLayer> create();

    // Set before the layer enters the stage.
    eng::Weak<TalkLayerDelegate> delegate; // not owned; forgotten when the layer leaves the stage
    float dimAlpha = 100;                  // 0-255
    int touchPriority = kDefaultPriority;

    // Plays the opening sound and asks the delegate for the first step; nothing without one.
    void start();
    // A new balloon with `text`; taps count again 0.4 s later.
    void setTalk(std::string_view text);
    // The pointing hand at `point` (this layer's coordinates) instead of a balloon.
    void showHighlight(eng::Vec2 point);
    // Removes the dim and the guide when they show, else builds them again with new puffs.
    void bgSwitch();
    bool isWaiting() const { return waiting_; }

    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch& touch) override;
    const char* kindName() const override { return "TalkLayer"; }

  private:
    void buildBackground();
    // The balloon or hand now showing shrinks away and goes.
    void dismissCurrent();
    void waitThenReady();

    bool waiting_ = true;
};
