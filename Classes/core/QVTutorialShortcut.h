// A hub screen that can send the tutorial's exploration shortcut: the exploration wait, which
// lives in a later library. The tutorial script reaches it through the hub's current screen.
#pragma once

class QVTutorialShortcut {
  public:
    virtual ~QVTutorialShortcut() = default;
    // The hourglass request that brings the beast back at once.
    virtual void goSandT1tuto() = 0;
};
