// The exploration wait's clock: once a second it counts the remaining seconds down, and on every
// 61st tick (60 count down, the 61st does not) it asks the server; at 0 it asks for the result.
// A tick that would ask while the hub is busy does nothing, so the next tick tries again.
#pragma once
#include <array>
#include <string_view>

class DungCountdown {
  public:
    static constexpr int kTicksPerRequest = 60; // countdown ticks between two periodic requests

    enum class Tick {
        Counted,   // one second less
        Waiting,   // would ask, but the hub is busy
        AskMinute, // the periodic request; the seconds are not lowered on this tick
        AskResult, // the time has run out: stop ticking and ask for the result
    };

    // One tick; `busy` is the hub's busy flag.
    Tick tick(bool busy);

    // Seconds left as last known; below 0 before the first dungeon object.
    int remaining() const { return remaining_; }
    void setRemaining(int seconds) { remaining_ = seconds; }
    int minuteCounter() const { return counter_; }

    // "あと <time>で探索終了" for `seconds` (whole minutes above 60 seconds, a tenth of a minute
    // counting as a whole one, else seconds; never below 0), written into a buffer of its own.
    // Allocates nothing; the view lives until the next call.
    std::string_view text(int seconds);

  private:
    int remaining_ = -1;
    int counter_ = 0;
    std::array<char, 64> text_{};
};
