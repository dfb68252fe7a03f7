// The event the development server announces: the event kind "ve" of every reply's system block
// and the grade "g" of the player's user record. The adventure event is kind 3, and the loading
// sequence opens the platform game during it for a player whose grade is above 1. Set through
// the control path; safe to use from several server threads.
#pragma once
#include <atomic>
#include <string>
#include <string_view>

namespace qvdev {

class EventState {
  public:
    static constexpr int kAdventure = 3;
    // Kind 0 and grade 1 are what the fixtures hold: no event.
    void set(int kind, int grade);
    int kind() const { return kind_; }
    int grade() const { return grade_; }
    // `reply` with the system block's "ve" and the user record's "g" set to this event's values.
    // A reply without them is left as it is.
    void apply(std::string& reply) const;

  private:
    std::atomic<int> kind_{0};
    std::atomic<int> grade_{1};
};

} // namespace qvdev
