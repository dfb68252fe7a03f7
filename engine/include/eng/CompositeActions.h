// Actions built from other actions. Children are driven through update(t), so composites nest in each
// other and under an ease. An action instance belongs to one composite (or one node) at a time.
#pragma once
#include <vector>

#include "eng/Action.h"
#include "eng/Ease.h"

namespace eng {

// Runs its children one after another. Each child starts when the one before it ends, in the same step;
// zero-length children (instants) fire at their moment, several in a row all fire, and a step that passes
// several children runs each of them in order. Null entries are skipped.
class Sequence : public ActionInterval {
  public:
    static Ptr<Sequence> create(std::vector<Ptr<FiniteTimeAction>> actions);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

  private:
    struct Step {
        Ptr<FiniteTimeAction> action;
        float start, end; // seconds from the start of the sequence
    };
    explicit Sequence(std::vector<Ptr<FiniteTimeAction>> actions);
    std::vector<Step> steps_;
    size_t current_ = 0; // the child in progress; steps_.size() when all have ended
    bool currentStarted_ = false;
};

// Runs its children together; lasts as long as the longest. Null entries are skipped.
class Spawn : public ActionInterval {
  public:
    static Ptr<Spawn> create(std::vector<Ptr<FiniteTimeAction>> actions);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

  private:
    struct Part {
        Ptr<FiniteTimeAction> action;
        bool ended = false;
    };
    explicit Spawn(std::vector<Ptr<FiniteTimeAction>> actions);
    std::vector<Part> parts_;
};

// Runs `inner` `times` times in a row, restarting it from the node's state each time.
// Returns null for a null inner action.
class Repeat : public ActionInterval {
  public:
    static Ptr<Repeat> create(Ptr<FiniteTimeAction> inner, unsigned times);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

  private:
    Repeat(Ptr<FiniteTimeAction> inner, unsigned times);
    Ptr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned ended_ = 0; // rounds completed
};

// Restarts `inner` whenever it ends, carrying the time left over into the next round; never done.
// An inner action of no duration runs once per step. Returns null for a null inner action.
class RepeatForever : public Action {
  public:
    static Ptr<RepeatForever> create(Ptr<ActionInterval> inner);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;

  private:
    explicit RepeatForever(Ptr<ActionInterval> inner) : inner_(std::move(inner)) {}
    Ptr<ActionInterval> inner_;
};

// Runs `inner` with its time scaled by `speed` (2: twice as fast; negative counts as 0).
// Returns null for a null inner action.
class Speed : public Action {
  public:
    static Ptr<Speed> create(Ptr<ActionInterval> inner, float speed);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return inner_->isDone(); }
    void stop() override;
    float getSpeed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed > 0 ? speed : 0; }

  private:
    Speed(Ptr<ActionInterval> inner, float speed) : inner_(std::move(inner)) { setSpeed(speed); }
    Ptr<ActionInterval> inner_;
    float speed_ = 1;
};

// Runs `inner` along an easing curve: inner->update(ease(kind, t, param)). `param` as for ease().
// Returns null for a null inner action.
class EaseAction : public ActionInterval {
  public:
    static Ptr<EaseAction> create(EaseKind kind, Ptr<ActionInterval> inner, float param = 0);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

  private:
    EaseAction(EaseKind kind, Ptr<ActionInterval> inner, float param);
    EaseKind kind_;
    Ptr<ActionInterval> inner_;
    float param_;
};

} // namespace eng
