// The whole game as the hosts start it: every library's screens registered with the navigator,
// then the application delegate. The desktop host, the phone's glue and the tests start here.
#pragma once
#include <memory>

class AppDelegate;

class QVApp {
  public:
    QVApp() = delete;
    // Registers every library's screens; safe to call again (tests re-register after a reset).
    static void registerScreens();
    // registerScreens(), then a new application delegate for the host to launch.
    static std::unique_ptr<AppDelegate> create();
};
