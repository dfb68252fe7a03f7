/*
 * Builds actions out of other actions: one after another, together, repeated, at another speed or
 * through an easing curve. The interval kinds receive a progress t in update(); Sequence, Spawn
 * and Repeat turn it into seconds and hand each child its own share, while EaseAction bends t
 * itself. RepeatForever and Speed pass seconds on through step(). startWithTarget() has to come
 * before either, and stop() closes the children still open. Cloning copies the children too, so a
 * copy shares no progress with its source.
 */
#include "eng/CompositeActions.h"

#include <algorithm>

namespace eng {

namespace {

constexpr float kEpsilon = ActionInterval::kTimeEpsilon;

// The cast is unchecked: it relies on clone() returning the same kind of action as its source.
template <class T> Ptr<T> cloneOf(const Ptr<T>& a) {
    return Ptr<T>(static_cast<T*>(a->clone().get()));
}

// Normalised time of a child spanning [start, start + d] (d > 0) at `time` seconds. Only the first child
// sees time before its start and only the last time past its end, so that an ease that undershoots or
// overshoots shows at the ends of the whole instead of replaying the middle.
float localTime(float time, float start, float d, bool first, bool last) {
    // A child spanning 1 s to 3 s gives -0.25 at 0.5 s, raised to 0 unless it is first, and 1.25
    // at 3.5 s, cut to 1 unless it is last.
    float local = (time - start) / d;
    if (!first) local = std::max(local, 0.0f);
    if (!last) local = std::min(local, 1.0f);
    return local;
}

} // namespace

// --- Sequence ---

Sequence::Sequence(std::vector<Ptr<FiniteTimeAction>> actions) {
    // Lays the children end to end: durations 1, 0 and 2 become the spans 0..1, 1..1 and 1..3.
    // Null entries are dropped.
    float at = 0;
    for (auto& a : actions) {
        if (!a) continue;
        float d = a->getDuration();
        steps_.push_back({std::move(a), at, at + d});
        at += d;
    }
    duration_ = at;
}

Ptr<Sequence> Sequence::create(std::vector<Ptr<FiniteTimeAction>> actions) {
    return Ptr<Sequence>(new Sequence(std::move(actions)));
}

Ptr<Action> Sequence::clone() const {
    std::vector<Ptr<FiniteTimeAction>> copies;
    copies.reserve(steps_.size());
    for (const Step& s : steps_) copies.push_back(cloneOf(s.action));
    return create(std::move(copies));
}

// No child is started here. update() starts each one when its turn comes, so it begins from the
// state the earlier children left on the node.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::update(float t) {
    const float time = t * duration_;
    const size_t n = steps_.size();
    // One call may cross several children. With durations 1, 0 and 2 and t = 0.5, time is 1.5: the
    // first two are each brought to 1 and stopped, and the third gets (1.5 - 1) / 2 = 0.25.
    // current_ only moves forward, so a t that falls back does not replay a finished child.
    while (current_ < n) {
        Step& s = steps_[current_];
        if (!currentStarted_) {
            s.action->startWithTarget(target_);
            currentStarted_ = true;
        }
        const bool last = current_ + 1 == n;
        const float d = s.end - s.start;
        // The tolerance absorbs the rounding in t * duration_, which could otherwise leave a child
        // just short of its end.
        const bool reachedEnd = time >= s.end - kEpsilon;
        // The last child stays open past its end so that an overshooting ease can still move it;
        // stop() closes it.
        if (d > 0 && (!reachedEnd || last)) {
            // At t == 1 the child gets exactly 1, not a quotient that rounding may have moved off
            // it.
            s.action->update(last && t == 1 ? 1 : localTime(time, s.start, d, current_ == 0, last));
            return;
        }
        if (!reachedEnd) return; // a zero-length child not yet due
        s.action->update(1);
        s.action->stop();
        ++current_;
        currentStarted_ = false;
    }
}

void Sequence::stop() {
    // Only the open child needs closing: earlier ones were stopped in update(), later ones never
    // started.
    if (current_ < steps_.size() && currentStarted_) steps_[current_].action->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

// --- Spawn ---

Spawn::Spawn(std::vector<Ptr<FiniteTimeAction>> actions) {
    for (auto& a : actions) {
        if (!a) continue;
        duration_ = std::max(duration_, a->getDuration());
        parts_.push_back({std::move(a)});
    }
}

Ptr<Spawn> Spawn::create(std::vector<Ptr<FiniteTimeAction>> actions) {
    return Ptr<Spawn>(new Spawn(std::move(actions)));
}

Ptr<Action> Spawn::clone() const {
    std::vector<Ptr<FiniteTimeAction>> copies;
    copies.reserve(parts_.size());
    for (const Part& p : parts_) copies.push_back(cloneOf(p.action));
    return create(std::move(copies));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (Part& p : parts_) {
        p.ended = false;
        p.action->startWithTarget(target);
    }
}

// Parts of 1 s and 4 s at t = 0.5 are at 2 s: the short one is brought to 1 and stopped, the long
// one gets 0.5. An ended part stays ended even if an ease takes t back.
void Spawn::update(float t) {
    const float time = t * duration_;
    for (Part& p : parts_) {
        if (p.ended) continue;
        const float d = p.action->getDuration();
        if (d > 0 && d >= duration_) {
            p.action->update(t); // a longest child follows the whole, overshoot included; stop() ends it
        } else if (time >= d - kEpsilon) {
            p.action->update(1);
            p.action->stop();
            p.ended = true;
        } else if (d > 0) {
            p.action->update(time / d);
        }
    }
}

void Spawn::stop() {
    if (target_) {
        for (Part& p : parts_) {
            if (!p.ended) p.action->stop();
            p.ended = true;
        }
    }
    ActionInterval::stop();
}

// --- Repeat ---

Repeat::Repeat(Ptr<FiniteTimeAction> inner, unsigned times) : inner_(std::move(inner)), times_(times) {
    duration_ = inner_->getDuration() * static_cast<float>(times_);
}

Ptr<Repeat> Repeat::create(Ptr<FiniteTimeAction> inner, unsigned times) {
    return inner ? Ptr<Repeat>(new Repeat(std::move(inner), times)) : nullptr;
}

Ptr<Action> Repeat::clone() const {
    return create(cloneOf(inner_), times_);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ended_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::update(float t) {
    const float d = inner_->getDuration();
    const float time = t * duration_;
    // Three rounds of 2 s at t = 0.75 are at 4.5 s: two rounds end and the third gets (4.5 - 4) /
    // 2 = 0.25.
    while (ended_ < times_) {
        const bool last = ended_ + 1 == times_;
        // Multiplied out rather than summed round by round, so rounding errors do not pile up.
        const float start = static_cast<float>(ended_) * d;
        const bool reachedEnd = time >= start + d - kEpsilon;
        if (d > 0 && (!reachedEnd || last)) {
            inner_->update(last && t == 1 ? 1 : localTime(time, start, d, ended_ == 0, last));
            return;
        }
        if (!reachedEnd) return; // a zero-length round not yet due
        inner_->update(1);
        inner_->stop();
        // Restarted only when a round remains, so ended_ < times_ means the inner action is open,
        // which stop() relies on.
        if (++ended_ < times_) inner_->startWithTarget(target_);
    }
}

void Repeat::stop() {
    if (target_ && ended_ < times_) inner_->stop();
    // Marks all rounds as ended, so a second stop() or a late update() leaves the inner action
    // alone.
    ended_ = times_;
    ActionInterval::stop();
}

// --- RepeatForever ---

Ptr<RepeatForever> RepeatForever::create(Ptr<ActionInterval> inner) {
    return inner ? Ptr<RepeatForever>(new RepeatForever(std::move(inner))) : nullptr;
}

Ptr<Action> RepeatForever::clone() const {
    return create(cloneOf(inner_));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    inner_->step(dt);
    // Loops because the time left over may itself span further rounds. An inner action of 1 s
    // found at 1.25 s restarts and is stepped by the remaining 0.25 s.
    while (inner_->isDone()) {
        // The time past the end of this round belongs to the next one, so the period does not drift.
        const float left = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        // An inner action with practically no length would use up none of the time left and keep
        // the loop spinning, so it gets one round per step.
        if (inner_->getDuration() <= kEpsilon || left <= 0) break;
        inner_->step(left);
    }
}

void RepeatForever::stop() {
    if (target_) inner_->stop();
    Action::stop();
}

// --- Speed ---

Ptr<Speed> Speed::create(Ptr<ActionInterval> inner, float speed) {
    return inner ? Ptr<Speed>(new Speed(std::move(inner), speed)) : nullptr;
}

Ptr<Action> Speed::clone() const {
    return create(cloneOf(inner_), speed_);
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::step(float dt) {
    // Scales the time, not the progress: at speed 2 a frame of 0.5 s moves the inner action on by
    // 1 s, and at speed 0 it stands still.
    inner_->step(dt * speed_);
}

void Speed::stop() {
    if (target_) inner_->stop();
    Action::stop();
}

// --- EaseAction ---

EaseAction::EaseAction(EaseKind kind, Ptr<ActionInterval> inner, float param)
    : kind_(kind), inner_(std::move(inner)), param_(param) {
    // The curve reshapes progress within the inner action's duration and leaves the length
    // unchanged.
    duration_ = inner_->getDuration();
}

Ptr<EaseAction> EaseAction::create(EaseKind kind, Ptr<ActionInterval> inner, float param) {
    return inner ? Ptr<EaseAction>(new EaseAction(kind, std::move(inner), param)) : nullptr;
}

Ptr<Action> EaseAction::clone() const {
    return create(kind_, cloneOf(inner_), param_);
}

void EaseAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseAction::update(float t) {
    // The eased value is passed on unclamped and may leave 0..1, which is why Sequence and Repeat
    // keep their last child open. The inner action is driven by update() alone; its step() is not
    // used.
    inner_->update(ease(kind_, t, param_));
}

void EaseAction::stop() {
    if (target_) inner_->stop();
    ActionInterval::stop();
}

} // namespace eng
