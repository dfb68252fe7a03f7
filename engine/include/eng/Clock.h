// Wall-clock time and the local day; replaced by a manual clock in tests.
#pragma once
#include <cstdint>
#include <memory>

namespace eng {

class Clock {
  public:
    virtual ~Clock() = default;
    static Clock& get();
    static void set(std::shared_ptr<Clock> clock);
    // Seconds since the epoch.
    virtual double now() const = 0;
    // Day of the month (1-31) in local time.
    virtual int localDayOfMonth() const = 0;
};

// A clock that moves only when told; local time is taken as UTC plus a fixed offset.
class ManualClock : public Clock {
  public:
    explicit ManualClock(double epochSeconds = 1767225600.0 /* 2026-01-01 UTC */,
                         int utcOffsetSeconds = 9 * 3600)
        : now_(epochSeconds), offset_(utcOffsetSeconds) {}
    double now() const override { return now_; }
    int localDayOfMonth() const override;
    void set(double epochSeconds) { now_ = epochSeconds; }
    void advance(double seconds) { now_ += seconds; }

  private:
    double now_;
    int offset_;
};

} // namespace eng
