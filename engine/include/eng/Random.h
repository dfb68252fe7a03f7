// Random numbers for presentations; seeded and replaceable in tests.
#pragma once
#include <cstdint>
#include <memory>

namespace eng {

class Random {
  public:
    virtual ~Random() = default;
    static Random& get();
    static void set(std::shared_ptr<Random> random);
    // Uniform in [0, 1).
    virtual double next01() = 0;
    // Uniform whole number in [0, n); 0 when n <= 0.
    int nextInt(int n) { return n <= 0 ? 0 : static_cast<int>(next01() * n) % n; }
    // Uniform in [-1, 1).
    double nextMinus1To1() { return next01() * 2 - 1; }
};

// A small deterministic generator (xorshift).
class SeededRandom : public Random {
  public:
    explicit SeededRandom(uint64_t seed = 0x9e3779b97f4a7c15ull) : state_(seed ? seed : 1) {}
    double next01() override;

  private:
    uint64_t state_;
};

} // namespace eng
