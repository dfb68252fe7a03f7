// Counts heap allocations made through the global operator new, for the rule that a frame in the
// steady state allocates nothing. Referencing it links in the counting operators.
#pragma once

namespace eng::test {

// Allocations since the program started.
long allocationCount();

// Allocations made while the scope lives.
class AllocationScope {
  public:
    AllocationScope() : start_(allocationCount()) {}
    long count() const { return allocationCount() - start_; }

  private:
    long start_;
};

} // namespace eng::test
