// The application as the engine drives it: the launch sets the screen up and runs the splash;
// the trips to the background and back pause the game and, in the hub, check the day, shorten
// the exploration countdown by the time away and refresh the raid coins. As the QVDelegate it
// receives the Java side's callbacks. The hosts create it through QVApp, which first registers
// every library's screens.
#pragma once
#include "core/QVDelegate.h"
#include "eng/Application.h"

class AppDelegate : public eng::Application, public QVDelegate {
  public:
    static constexpr float kDesignWidth = 640;
    static constexpr float kDesignHeight = 1136;
    static constexpr int kWaitLayerId = 21;         // the exploration wait
    static constexpr float kForegroundDelay = 0.1f; // seconds before the hub's follow-ups

    // Registers the natives.
    AppDelegate();

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

  private:
    static void applyDesignResolution();
};
