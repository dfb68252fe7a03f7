/*
 * Runs per-frame updates and keyed timers for nodes. Work is split between live lists, which
 * update walks, and pending lists, which take whatever is scheduled while it runs; removal then
 * only marks entries dead. So the live lists neither grow nor shrink during a walk, and sweep
 * erases the dead and merges the pending entries once it is over.
 */
#include "eng/Scheduler.h"

#include <algorithm>

#include "eng/Node.h"

namespace eng {

namespace {
// Summed frame times can land a hair short of the due time; this slack keeps a timer from slipping
// a whole frame.
constexpr double kEpsilon = 1e-6;
}

template <class F> void Scheduler::forEachTimer(F&& f) {
    for (Timer& t : timers_) f(t);
    for (Timer& t : pendingTimers_) f(t);
}

// Counts timers that will run out by themselves: paused ones and endless repeats are left out.
size_t Scheduler::countEnding() const {
    size_t n = 0;
    for (const std::vector<Timer>* list : {&timers_, &pendingTimers_})
        for (const Timer& t : *list) n += !t.dead && !t.paused && t.repeat != Node::kRepeatForever;
    return n;
}

size_t Scheduler::entryCount() const {
    size_t n = 0;
    for (const Timer& t : timers_) n += !t.dead;
    for (const Timer& t : pendingTimers_) n += !t.dead;
    for (const Update& u : updates_) n += !u.dead;
    for (const Update& u : pendingUpdates_) n += !u.dead;
    return n;
}

void Scheduler::scheduleUpdate(Node* target) {
    // A dead entry does not block scheduling again, so a node may drop its update and take it back
    // within one frame.
    for (auto* list : {&updates_, &pendingUpdates_})
        for (Update& u : *list)
            if (u.target == target && !u.dead) return;
    (running_ ? pendingUpdates_ : updates_).push_back({target});
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto* list : {&updates_, &pendingUpdates_})
        for (Update& u : *list)
            if (u.target == target) u.dead = true;
    needsSweep_ = true;
    if (!running_) sweep();
}

void Scheduler::schedule(Node* target, std::string_view key, Callback fn, float interval, unsigned repeat,
                         float delay) {
    bool found = false;
    forEachTimer([&](Timer& t) {
        if (!found && t.target == target && !t.dead && t.key == key) {
            // Scheduling again keeps the timer and takes the new interval.
            t.interval = interval;
            found = true;
        }
    });
    // The callback, repeat count and delay passed in are dropped when the key is already live.
    if (found) return;
    Timer t{target, std::string(key), std::move(fn), interval, delay, 0, repeat, 0, delay > 0};
    (running_ ? pendingTimers_ : timers_).push_back(std::move(t));
}

void Scheduler::unschedule(Node* target, std::string_view key) {
    forEachTimer([&](Timer& t) {
        if (t.target == target && t.key == key) t.dead = true;
    });
    needsSweep_ = true;
    if (!running_) sweep();
}

bool Scheduler::isScheduled(const Node* target, std::string_view key) const {
    for (auto* list : {&timers_, &pendingTimers_})
        for (const Timer& t : *list)
            if (t.target == target && !t.dead && t.key == key) return true;
    return false;
}

void Scheduler::unscheduleAll(Node* target) {
    forEachTimer([&](Timer& t) {
        if (t.target == target) t.dead = true;
    });
    for (auto* list : {&updates_, &pendingUpdates_})
        for (Update& u : *list)
            if (u.target == target) u.dead = true;
    needsSweep_ = true;
    if (!running_) sweep();
}

// Pausing freezes a timer where it is: update skips it before adding dt, so the time gathered so
// far still counts after resuming.
void Scheduler::pauseTarget(Node* target) {
    forEachTimer([&](Timer& t) {
        if (t.target == target) t.paused = true;
    });
    for (auto* list : {&updates_, &pendingUpdates_})
        for (Update& u : *list)
            if (u.target == target) u.paused = true;
}

void Scheduler::resumeTarget(Node* target) {
    forEachTimer([&](Timer& t) {
        if (t.target == target) t.paused = false;
    });
    for (auto* list : {&updates_, &pendingUpdates_})
        for (Update& u : *list)
            if (u.target == target) u.paused = false;
}

void Scheduler::update(float dt) {
    running_ = true;
    for (size_t i = 0; i < updates_.size(); ++i) {
        if (updates_[i].dead || updates_[i].paused) continue;
        // Holds the node through its own update, which may let go of the last other reference.
        Ptr<Node> keep(updates_[i].target);
        keep->update(dt);
    }
    for (size_t i = 0; i < timers_.size(); ++i) {
        Timer& t = timers_[i];
        if (t.dead || t.paused) continue;
        t.elapsed += dt;
        double due = t.useDelay ? t.delay : t.interval;
        if (t.elapsed + kEpsilon < due) continue;
        // The callback gets all the time gathered, and the excess over the due time carries on:
        // with interval 0.5 and frames of 0.2 it fires at 0.6 with step 0.6, and 0.1 is left for
        // the next round.
        double step = t.elapsed;
        t.elapsed -= due;
        t.useDelay = false;
        // One call per frame: a long frame does not make a burst of calls.
        if (t.elapsed > t.interval) t.elapsed = 0;
        // repeat counts the calls after the first: 0 gives one call, 2 gives three.
        ++t.calls;
        // A last call retires its entry first, so the callback may schedule the same key afresh.
        // The entry (and the callback running from it) stays in place until the sweep.
        if (t.repeat != Node::kRepeatForever && t.calls > t.repeat) t.dead = true;
        Ptr<Node> keep(t.target);
        t.fn(static_cast<float>(step));
    }
    running_ = false;
    // Set even when nothing died, as sweep would otherwise return before merging the pending
    // lists.
    needsSweep_ = true;
    sweep();
}

void Scheduler::sweep() {
    if (!needsSweep_) return;
    needsSweep_ = false;
    std::erase_if(timers_, [](const Timer& t) { return t.dead; });
    std::erase_if(updates_, [](const Update& u) { return u.dead; });
    if (!pendingTimers_.empty()) {
        for (Timer& t : pendingTimers_)
            if (!t.dead) timers_.push_back(std::move(t));
        pendingTimers_.clear();
    }
    if (!pendingUpdates_.empty()) {
        for (Update& u : pendingUpdates_)
            if (!u.dead) updates_.push_back(u);
        pendingUpdates_.clear();
    }
}

} // namespace eng
