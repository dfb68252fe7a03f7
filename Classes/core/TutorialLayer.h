// The guide's script for a new player's first steps and three later one-time talks. Screens of
// the hub add it at depth 295; it picks its segment from the tutorial step of QVDM (or from the
// creator's preset), shows one text per tap through its TalkLayer, performs the segment's actions
// (the hub's pointing hand, the exploration shortcut, tutorial-step writes) and closes itself at
// the segment's end. The script is a table of steps played by nextTalk.
#pragma once
#include "core/TalkLayerDelegate.h"
#include "eng/Scene.h"
#include "eng/Weak.h"

class QVHub;
class TalkLayer;

class TutorialLayer : public eng::Layer, public TalkLayerDelegate {
  public:
    static constexpr int kDepth = 295;
    static constexpr int kTalkTag = 1;
    static constexpr int kDungWaitLayerId = 21;
    static constexpr float kCloseDelay = 0.2f; // seconds from a segment's last step to the close

    static eng::Ptr<TutorialLayer> create();

    // The script step a layer starts at: the tutorial step 4 to 9 decides; any other gives the
    // preset when it is above 0, else 0.
    static int startStepFor(int tutorialStep, int preset);

    // Set before the layer enters the stage. The hub is not owned; it holds this layer. Without
    // one no hand shows and no shortcut is sent.
    eng::Weak<QVHub> hubScene; // not owned
    int presetStep = 0;

    // Performs the current script step, then moves to the next one.
    void nextTalk(TalkLayer* talk) override;
    // With the exploration wait as the hub's screen, sends its tutorial request.
    void goDungTuto();
    // Removes the talk and every child, then this layer from its parent.
    void goFinish();
    int scriptStep() const { return scriptStep_; }

    void onFirstEnter() override;
    const char* kindName() const override { return "TutorialLayer"; }

  private:
    int scriptStep_ = 0;
};
