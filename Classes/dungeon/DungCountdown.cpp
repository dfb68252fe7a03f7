/*
 * Holds the clock's two numbers and tells the caller through Tick what to request, sending nothing
 * itself. A tick refused as busy changes neither number, so the same request comes due again.
 */
#include "dungeon/DungCountdown.h"

#include <charconv>
#include <cstring>

namespace {

constexpr char kBefore[] = "あと ";
constexpr char kAfter[] = "で探索終了";
constexpr char kMinutes[] = "分";
constexpr char kSeconds[] = "秒";

char* append(char* at, const char* text) {
    const size_t n = std::strlen(text);
    std::memcpy(at, text, n);
    return at + n;
}

} // namespace

DungCountdown::Tick DungCountdown::tick(bool busy) {
    if (remaining_ <= 0) {
        if (busy) return Tick::Waiting;
        remaining_ = 0;
        return Tick::AskResult;
    }
    if (counter_ < kTicksPerRequest) {
        --remaining_;
        ++counter_;
        return Tick::Counted;
    }
    if (busy) return Tick::Waiting;
    counter_ = 0;
    return Tick::AskMinute;
}

std::string_view DungCountdown::text(int seconds) {
    if (seconds < 0) seconds = 0;
    // Exactly 60 still reads as seconds. 61 gives 1 minute (1.02 + 0.9, cut to 1), and 67 gives 2.
    const bool minutes = seconds > 60;
    // Single precision, as QV::toTimeString rounds.
    const int value = minutes ? static_cast<int>(static_cast<float>(seconds) / 60.0f + 0.9f) : seconds;
    char* at = append(text_.data(), kBefore);
    // The prefix takes 7 bytes and the number at most 8 digits, so the limit of 24 is not reached.
    at = std::to_chars(at, text_.data() + 24, value).ptr;
    at = append(at, minutes ? kMinutes : kSeconds);
    at = append(at, kAfter);
    return {text_.data(), static_cast<size_t>(at - text_.data())};
}
