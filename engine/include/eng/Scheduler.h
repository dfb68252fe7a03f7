// Timers and per-frame updates of nodes. Entries removed while the scheduler runs are swept
// after the pass; entries added during it run from the next frame.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Node;

class Scheduler {
  public:
    using Callback = std::function<void(float)>;

    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    void schedule(Node* target, std::string_view key, Callback fn, float interval, unsigned repeat,
                  float delay);
    void unschedule(Node* target, std::string_view key);
    bool isScheduled(const Node* target, std::string_view key) const;
    void unscheduleAll(Node* target);
    // Pauses the entries present now; later ones run.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);
    size_t entryCount() const;
    // Unpaused timers that will end by themselves (a call once, or a given number of calls).
    size_t countEnding() const;

  private:
    struct Timer {
        Node* target;
        std::string key;
        Callback fn;
        double interval, delay, elapsed = 0;
        unsigned repeat, calls = 0;
        bool useDelay, paused = false, dead = false;
    };
    struct Update {
        Node* target;
        bool paused = false, dead = false;
    };
    template <class F> void forEachTimer(F&& f);
    // Entries added during a pass wait in the pending lists: the live lists never grow while a
    // callback stored in them runs.
    std::vector<Timer> timers_, pendingTimers_;
    std::vector<Update> updates_, pendingUpdates_;
    bool running_ = false, needsSweep_ = false;
    void sweep();
};

} // namespace eng
