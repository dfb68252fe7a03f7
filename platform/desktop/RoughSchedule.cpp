#include "RoughSchedule.h"

RoughSchedule::RoughSchedule(uint64_t seed) : holds_(seed * 2 + 1), trips_(~seed * 2) {}

uint64_t RoughSchedule::Stream::next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

int RoughSchedule::holdFrames() {
    return holds_.below(kMaxHoldFrames + 1);
}

std::optional<RoughSchedule::Trip> RoughSchedule::tripFor(int frames) {
    // Every wait draws the same three numbers, taken or not, so one wait's length does not shift
    // the trips of the waits after it.
    const bool taken = trips_.below(3) == 0;
    const uint64_t at = trips_.next();
    const int away = 1 + trips_.below(kMaxAwayFrames);
    if (!taken || frames < 2) return std::nullopt;
    return Trip{1 + static_cast<int>(at % static_cast<uint64_t>(frames - 1)), away};
}
