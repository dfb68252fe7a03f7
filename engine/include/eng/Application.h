// The game's entry as the host sees it: launched once, then sent to the background and back.
#pragma once

namespace eng {

class Application {
  public:
    virtual ~Application() = default;
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

} // namespace eng
