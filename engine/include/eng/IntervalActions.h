// Actions that change a node over time. Durations are in seconds, positions in design points, angles in
// degrees clockwise. "By" actions are relative to the node's state when they start; the moving and turning
// ones (MoveBy/To, JumpBy/To, BezierBy/To, RotateBy) also fold in what other actions change meanwhile, so
// that, for example, a MoveBy and a JumpBy in one Spawn add up.
#pragma once
#include <cstdint>

#include "eng/Action.h"
#include "eng/Types.h"

namespace eng {

class MoveBy : public ActionInterval {
  public:
    static Ptr<MoveBy> create(float duration, Vec2 delta);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    MoveBy(float duration, Vec2 delta);
    Vec2 delta_;
    Vec2 start_, end_, last_;
};

class MoveTo : public MoveBy {
  public:
    static Ptr<MoveTo> create(float duration, Vec2 position);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;

  private:
    MoveTo(float duration, Vec2 position);
    Vec2 position_;
};

// Scales to the given factors; the uniform form drives setScale so that widgets reinterpreting it see it.
class ScaleTo : public ActionInterval {
  public:
    static Ptr<ScaleTo> create(float duration, float scale);
    static Ptr<ScaleTo> create(float duration, float scaleX, float scaleY);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    ScaleTo(float duration, float sx, float sy, bool uniform);
    float toX_, toY_;
    bool uniform_;
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

// Multiplies the scale at start by the given factors.
class ScaleBy : public ScaleTo {
  public:
    static Ptr<ScaleBy> create(float duration, float factor);
    static Ptr<ScaleBy> create(float duration, float factorX, float factorY);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;

  private:
    ScaleBy(float duration, float fx, float fy, bool uniform) : ScaleTo(duration, fx, fy, uniform) {}
};

// Turns from the rotation at start straight to `degrees` (no wrapping to the shorter way).
class RotateTo : public ActionInterval {
  public:
    static Ptr<RotateTo> create(float duration, float degrees);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    RotateTo(float duration, float degrees);
    float to_, start_ = 0;
};

class RotateBy : public ActionInterval {
  public:
    static Ptr<RotateBy> create(float duration, float degrees);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    RotateBy(float duration, float degrees);
    float delta_, start_ = 0, last_ = 0;
};

// Opacity 0-255, rounded to the nearest step.
class FadeTo : public ActionInterval {
  public:
    static Ptr<FadeTo> create(float duration, uint8_t opacity);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    FadeTo(float duration, uint8_t opacity);
    uint8_t to_;
    float start_ = 255;
};

class FadeIn : public FadeTo {
  public:
    static Ptr<FadeIn> create(float duration);
    Ptr<Action> clone() const override;

  private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

class FadeOut : public FadeTo {
  public:
    static Ptr<FadeOut> create(float duration);
    Ptr<Action> clone() const override;

  private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

class TintTo : public ActionInterval {
  public:
    static Ptr<TintTo> create(float duration, Color3B color);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    TintTo(float duration, Color3B color);
    Color3B to_, start_;
};

// Adds signed amounts to each channel of the colour at start; results are clamped to 0-255.
class TintBy : public ActionInterval {
  public:
    static Ptr<TintBy> create(float duration, int dr, int dg, int db);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    TintBy(float duration, int dr, int dg, int db);
    int dr_, dg_, db_;
    Color3B start_;
};

// Moves by `delta` while hopping `jumps` times with parabolic arcs of `height` points (negative: downwards).
class JumpBy : public ActionInterval {
  public:
    static Ptr<JumpBy> create(float duration, Vec2 delta, float height, int jumps);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    JumpBy(float duration, Vec2 delta, float height, int jumps);
    Vec2 delta_;
    float height_;
    int jumps_;
    Vec2 start_, end_, last_;
};

class JumpTo : public JumpBy {
  public:
    static Ptr<JumpTo> create(float duration, Vec2 position, float height, int jumps);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;

  private:
    JumpTo(float duration, Vec2 position, float height, int jumps);
    Vec2 position_;
};

// Shows and hides the node `times` times (each blink hidden for its first half); ends, or when stopped
// early, with the visibility it had at start.
class Blink : public ActionInterval {
  public:
    static Ptr<Blink> create(float duration, int times);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

  private:
    Blink(float duration, int times);
    int times_;
    bool original_ = true;
};

// A cubic Bezier curve from the node's position through two control points to an end point.
struct BezierConfig {
    Vec2 control1, control2, endPosition;
};

// The points are relative to the position at start.
class BezierBy : public ActionInterval {
  public:
    static Ptr<BezierBy> create(float duration, const BezierConfig& config);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    BezierBy(float duration, const BezierConfig& config);
    BezierConfig config_; // as given
    BezierConfig path_;   // relative to start_
    Vec2 start_, last_;
};

// The points are positions in the parent's space.
class BezierTo : public BezierBy {
  public:
    static Ptr<BezierTo> create(float duration, const BezierConfig& config);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;

  private:
    BezierTo(float duration, const BezierConfig& config) : BezierBy(duration, config) {}
};

// Turns the node around the vertical axis from `startAngle` by `deltaAngle` degrees (the orbit angle;
// drawn as a squash in x by its cosine), as in a card flip.
class OrbitTurn : public ActionInterval {
  public:
    static Ptr<OrbitTurn> create(float duration, float startAngle, float deltaAngle);
    Ptr<Action> clone() const override;
    void update(float t) override;

  private:
    OrbitTurn(float duration, float startAngle, float deltaAngle);
    float startAngle_, deltaAngle_;
};

// Waits; changes nothing.
class DelayTime : public ActionInterval {
  public:
    static Ptr<DelayTime> create(float duration);
    Ptr<Action> clone() const override;
    void update(float) override {}

  private:
    explicit DelayTime(float duration);
};

} // namespace eng
