// Base classes of actions. A node runs an action through Node::runAction; the action manager
// steps it once per frame with the frame's dt (seconds) until it is done.
#pragma once
#include "eng/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
  public:
    // Called when the action starts on `target` (also when a composite restarts it).
    virtual void startWithTarget(Node* target) { target_ = target; }
    // Called once when the action ends or is stopped.
    virtual void stop() { target_ = nullptr; }
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    // A fresh copy that can run on another target.
    virtual Ptr<Action> clone() const = 0;

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

  protected:
    Node* target_ = nullptr;
    int tag_ = -1;
};

// An action with a duration. update(t) sets the state at normalised time t in [0, 1].
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }
    virtual void update(float t) = 0;

  protected:
    float duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        elapsed_ = 0;
        started_ = false;
    }
    void step(float dt) override {
        // The first step counts its dt too, so an action of d seconds ends after d seconds of frames.
        // The completing step lands on t = 1 exactly: summed float frame times drift below the duration.
        started_ = true;
        elapsed_ += dt;
        float t = isDone() || duration_ <= 0 ? 1.0f : elapsed_ / duration_;
        update(t > 1 ? 1 : (t < 0 ? 0 : t));
    }
    // Summed frame times drift below the true time, more so for long actions.
    bool isDone() const override {
        float margin = duration_ * 1e-6f > kTimeEpsilon ? duration_ * 1e-6f : kTimeEpsilon;
        return started_ && elapsed_ >= duration_ - margin;
    }
    float getElapsed() const { return elapsed_; }
    static constexpr float kTimeEpsilon = 1e-5f;

  protected:
    float elapsed_ = 0;
    bool started_ = false;
};

class ActionInstant : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        done_ = false;
    }
    void step(float) override {
        done_ = true;
        update(1);
    }
    bool isDone() const override { return done_; }

  protected:
    bool done_ = false;
};

} // namespace eng
