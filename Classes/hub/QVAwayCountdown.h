// A hub screen that counts down in wall-clock seconds (the exploration wait): the return to the
// foreground shortens its countdown by the time spent in the background.
#pragma once

class QVAwayCountdown {
  public:
    virtual ~QVAwayCountdown() = default;
    // Seconds left; below 0 before the screen has its first answer from the server.
    virtual int remainingSeconds() const = 0;
    virtual void setRemainingSeconds(int seconds) = 0;
};
