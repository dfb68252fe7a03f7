#include "eng/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace eng {

namespace {

// The real wall clock and the system's time zone.
class SystemClock : public Clock {
  public:
    double now() const override { return static_cast<double>(std::time(nullptr)); }
    int localDayOfMonth() const override {
        std::time_t t = std::time(nullptr);
        std::tm local{};
        if (!localtime_r(&t, &local)) return 1;
        return local.tm_mday;
    }
};

std::shared_ptr<Clock>& slot() {
    static std::shared_ptr<Clock> clock;
    return clock;
}

} // namespace

Clock& Clock::get() {
    auto& c = slot();
    if (!c) c = std::make_shared<SystemClock>();
    return *c;
}

// nullptr restores the system clock.
void Clock::set(std::shared_ptr<Clock> clock) {
    slot() = std::move(clock);
}

int ManualClock::localDayOfMonth() const {
    // Clamped inside the calendar's year range so that no conversion overflows.
    constexpr double kLimit = 5e11; // about 15,000 years either side of 1970
    double local = now_ + offset_;
    if (!std::isfinite(local)) local = 0;
    if (local > kLimit) local = kLimit;
    if (local < -kLimit) local = -kLimit;
    auto seconds = static_cast<int64_t>(std::floor(local));
    int64_t days = seconds / 86400 - (seconds % 86400 < 0 ? 1 : 0);
    std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{days}}};
    return static_cast<int>(static_cast<unsigned>(ymd.day()));
}

} // namespace eng
