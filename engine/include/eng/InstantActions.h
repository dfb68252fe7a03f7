// Actions that take no time. Each acts once, at the action step that reaches it: given to runAction, at the
// next step of the frame loop (never inside runAction; not at all when the node is removed with cleanup
// first).
#pragma once
#include <functional>

#include "eng/Action.h"
#include "eng/Types.h"

namespace eng {

class CallFunc : public ActionInstant {
  public:
    static Ptr<CallFunc> create(std::function<void()> fn);
    Ptr<Action> clone() const override;
    void update(float) override;

  private:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::function<void()> fn_;
};

// Calls fn with the node that runs the action.
class CallFuncN : public ActionInstant {
  public:
    static Ptr<CallFuncN> create(std::function<void(Node*)> fn);
    Ptr<Action> clone() const override;
    void update(float) override;

  private:
    explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    std::function<void(Node*)> fn_;
};

// Calls fn with the node and a data pointer that the action passes along untouched.
class CallFuncND : public ActionInstant {
  public:
    static Ptr<CallFuncND> create(std::function<void(Node*, void*)> fn, void* data);
    Ptr<Action> clone() const override;
    void update(float) override;

  private:
    CallFuncND(std::function<void(Node*, void*)> fn, void* data) : fn_(std::move(fn)), data_(data) {}
    std::function<void(Node*, void*)> fn_;
    void* data_;
};

// Sets the position (design points, parent space).
class Place : public ActionInstant {
  public:
    static Ptr<Place> create(Vec2 position);
    Ptr<Action> clone() const override;
    void update(float) override;

  private:
    explicit Place(Vec2 position) : position_(position) {}
    Vec2 position_;
};

class Show : public ActionInstant {
  public:
    static Ptr<Show> create();
    Ptr<Action> clone() const override;
    void update(float) override;
};

class Hide : public ActionInstant {
  public:
    static Ptr<Hide> create();
    Ptr<Action> clone() const override;
    void update(float) override;
};

class ToggleVisibility : public ActionInstant {
  public:
    static Ptr<ToggleVisibility> create();
    Ptr<Action> clone() const override;
    void update(float) override;
};

class FlipX : public ActionInstant {
  public:
    static Ptr<FlipX> create(bool flip);
    Ptr<Action> clone() const override;
    void update(float) override;

  private:
    explicit FlipX(bool flip) : flip_(flip) {}
    bool flip_;
};

class FlipY : public ActionInstant {
  public:
    static Ptr<FlipY> create(bool flip);
    Ptr<Action> clone() const override;
    void update(float) override;

  private:
    explicit FlipY(bool flip) : flip_(flip) {}
    bool flip_;
};

// Removes the node from its parent with cleanup, which stops its actions. Safe as the last step of a
// sequence: the action manager keeps the node and the action alive through the step.
class RemoveSelf : public ActionInstant {
  public:
    static Ptr<RemoveSelf> create();
    Ptr<Action> clone() const override;
    void update(float) override;
};

} // namespace eng
