#include "eng/Random.h"

namespace eng {

namespace {
std::shared_ptr<Random>& slot() {
    static std::shared_ptr<Random> random;
    return random;
}
} // namespace

Random& Random::get() {
    auto& r = slot();
    if (!r) r = std::make_shared<SeededRandom>();
    return *r;
}

// nullptr restores a fresh default generator.
void Random::set(std::shared_ptr<Random> random) {
    slot() = std::move(random);
}

// xorshift64*: the top 53 bits of the scrambled state give a double in [0, 1).
double SeededRandom::next01() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    uint64_t r = state_ * 0x2545F4914F6CDD1Dull;
    return static_cast<double>(r >> 11) * 0x1.0p-53;
}

} // namespace eng
