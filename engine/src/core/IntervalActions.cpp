/*
 * Actions that change a node's property gradually as progress t runs from 0 to 1. startWithTarget
 * must come first: it records the node's starting state, from which update works out the value for
 * any t. The relative moves, jumps, curves and RotateBy also remember the value they last wrote,
 * so changes made by others in between are kept and several such actions add up. Settings stay
 * apart from the recorded state, so clone and a restart begin from the original request.
 */
#include "eng/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "eng/Node.h"

namespace eng {

namespace {

float validDuration(float d) {
    // Negative and NaN durations both fail the comparison and become 0.
    return d > 0 ? d : 0;
}

// Exact at both ends: lerp(a, b, 1) == b.
Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return {std::lerp(a.x, b.x, t), std::lerp(a.y, b.y, t)};
}

uint8_t toByte(float v) {
    // Rounds to nearest, then clamps before the cast: 254.6 gives 255, and -3 gives 0 instead of
    // wrapping round.
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// What other actions moved the node since this action last placed it.
Vec2 drift(const Node* n, Vec2 last) {
    return n->getPosition() - last;
}

} // namespace

// --- MoveBy / MoveTo ---

MoveBy::MoveBy(float duration, Vec2 delta) : delta_(delta) {
    duration_ = validDuration(duration);
}
Ptr<MoveBy> MoveBy::create(float duration, Vec2 delta) {
    return Ptr<MoveBy>(new MoveBy(duration, delta));
}
Ptr<Action> MoveBy::clone() const {
    return create(duration_, delta_);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // last_ starts at the current position, so the first update sees no drift.
    start_ = last_ = target->getPosition();
    end_ = start_ + delta_;
}

void MoveBy::update(float t) {
    // Start and end both shift by what others did. With a delta of 100 from x = 0, t = 0.5 writes
    // 50; if another action moves the node to 60, t = 0.6 sees a drift of 10, runs from 10 to 110
    // and writes 70.
    Vec2 d = drift(target_, last_);
    start_ += d;
    end_ += d;
    last_ = lerp(start_, end_, t);
    target_->setPosition(last_);
}

MoveTo::MoveTo(float duration, Vec2 position) : MoveBy(duration, {}), position_(position) {}
Ptr<MoveTo> MoveTo::create(float duration, Vec2 position) {
    return Ptr<MoveTo>(new MoveTo(duration, position));
}
Ptr<Action> MoveTo::clone() const {
    return create(duration_, position_);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Must follow the base call, which sets end_ from the zero delta. Drift still shifts end_, so
    // the node lands exactly on position_ only if nothing else moves it.
    end_ = position_;
}

// --- ScaleTo / ScaleBy ---

ScaleTo::ScaleTo(float duration, float sx, float sy, bool uniform) : toX_(sx), toY_(sy), uniform_(uniform) {
    duration_ = validDuration(duration);
}
Ptr<ScaleTo> ScaleTo::create(float duration, float scale) {
    return Ptr<ScaleTo>(new ScaleTo(duration, scale, scale, true));
}
Ptr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    return Ptr<ScaleTo>(new ScaleTo(duration, scaleX, scaleY, false));
}
Ptr<Action> ScaleTo::clone() const {
    // Goes through the constructor because create with two scales would lose the uniform flag.
    return Ptr<ScaleTo>(new ScaleTo(duration_, toX_, toY_, uniform_));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    endX_ = toX_;
    endY_ = toY_;
}

void ScaleTo::update(float t) {
    float sx = std::lerp(startX_, endX_, t), sy = std::lerp(startY_, endY_, t);
    // A uniform request can start from unequal scales, say 1 and 2; then each axis is set on its
    // own until the two values meet.
    if (uniform_ && sx == sy) {
        target_->setScale(sx);
    } else {
        target_->setScaleX(sx);
        target_->setScaleY(sy);
    }
}

Ptr<ScaleBy> ScaleBy::create(float duration, float factor) {
    return Ptr<ScaleBy>(new ScaleBy(duration, factor, factor, true));
}
Ptr<ScaleBy> ScaleBy::create(float duration, float factorX, float factorY) {
    return Ptr<ScaleBy>(new ScaleBy(duration, factorX, factorY, false));
}
Ptr<Action> ScaleBy::clone() const {
    return Ptr<ScaleBy>(new ScaleBy(duration_, toX_, toY_, uniform_));
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Replaces the absolute target set by the base: a start of 2 with factor 1.5 ends at 3. Each
    // new start multiplies the scale the node has by then.
    endX_ = startX_ * toX_;
    endY_ = startY_ * toY_;
}

// --- RotateTo / RotateBy ---

RotateTo::RotateTo(float duration, float degrees) : to_(degrees) {
    duration_ = validDuration(duration);
}
Ptr<RotateTo> RotateTo::create(float duration, float degrees) {
    return Ptr<RotateTo>(new RotateTo(duration, degrees));
}
Ptr<Action> RotateTo::clone() const {
    return create(duration_, to_);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateTo::update(float t) {
    // Interpolates plain degrees without seeking the shorter way: 350 to 10 turns back through 340
    // degrees. Unlike RotateBy, it overwrites turns made by others.
    target_->setRotation(std::lerp(start_, to_, t));
}

RotateBy::RotateBy(float duration, float degrees) : delta_(degrees) {
    duration_ = validDuration(duration);
}
Ptr<RotateBy> RotateBy::create(float duration, float degrees) {
    return Ptr<RotateBy>(new RotateBy(duration, degrees));
}
Ptr<Action> RotateBy::clone() const {
    return create(duration_, delta_);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = last_ = target->getRotation();
}

void RotateBy::update(float t) {
    // Rotation added by others since the last write moves the start, so the full delta_ is still
    // turned on top of it.
    start_ += target_->getRotation() - last_;
    last_ = std::lerp(start_, start_ + delta_, t);
    target_->setRotation(last_);
}

// --- fades ---

FadeTo::FadeTo(float duration, uint8_t opacity) : to_(opacity) {
    duration_ = validDuration(duration);
}
Ptr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    return Ptr<FadeTo>(new FadeTo(duration, opacity));
}
Ptr<Action> FadeTo::clone() const {
    return create(duration_, to_);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    // Computed from the starting opacity each time, so rounding errors do not build up from step
    // to step.
    target_->setOpacity(toByte(std::lerp(start_, float(to_), t)));
}

Ptr<FadeIn> FadeIn::create(float duration) {
    return Ptr<FadeIn>(new FadeIn(duration));
}
Ptr<Action> FadeIn::clone() const {
    return create(duration_);
}
Ptr<FadeOut> FadeOut::create(float duration) {
    return Ptr<FadeOut>(new FadeOut(duration));
}
Ptr<Action> FadeOut::clone() const {
    return create(duration_);
}

// --- tints ---

TintTo::TintTo(float duration, Color3B color) : to_(color) {
    duration_ = validDuration(duration);
}
Ptr<TintTo> TintTo::create(float duration, Color3B color) {
    return Ptr<TintTo>(new TintTo(duration, color));
}
Ptr<Action> TintTo::clone() const {
    return create(duration_, to_);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    target_->setColor({toByte(std::lerp(float(start_.r), float(to_.r), t)),
                       toByte(std::lerp(float(start_.g), float(to_.g), t)),
                       toByte(std::lerp(float(start_.b), float(to_.b), t))});
}

TintBy::TintBy(float duration, int dr, int dg, int db) : dr_(dr), dg_(dg), db_(db) {
    duration_ = validDuration(duration);
}
Ptr<TintBy> TintBy::create(float duration, int dr, int dg, int db) {
    return Ptr<TintBy>(new TintBy(duration, dr, dg, db));
}
Ptr<Action> TintBy::clone() const {
    return create(duration_, dr_, dg_, db_);
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintBy::update(float t) {
    // Deltas may be negative, and toByte limits each channel: 250 with a delta of 20 reaches 255
    // early and stays there.
    target_->setColor({toByte(start_.r + dr_ * t), toByte(start_.g + dg_ * t), toByte(start_.b + db_ * t)});
}

// --- jumps ---

JumpBy::JumpBy(float duration, Vec2 delta, float height, int jumps)
    : delta_(delta), height_(height), jumps_(std::max(jumps, 0)) {
    duration_ = validDuration(duration);
}
Ptr<JumpBy> JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    return Ptr<JumpBy>(new JumpBy(duration, delta, height, jumps));
}
Ptr<Action> JumpBy::clone() const {
    return create(duration_, delta_, height_, jumps_);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = last_ = target->getPosition();
    end_ = start_ + delta_;
}

void JumpBy::update(float t) {
    // last_ includes the hop height, so the node's own hop is not mistaken for drift.
    Vec2 d = drift(target_, last_);
    start_ += d;
    end_ += d;
    // Each hop is a parabola over its share of the time: 0 at both ends, `height` in the middle.
    float hops = t * static_cast<float>(jumps_);
    float frac = hops - std::floor(hops);
    // 4 * frac * (1 - frac) peaks at 1 when frac is 0.5. With 2 jumps and height 40, t = 0.25 is
    // 40 above the line, and t = 0.5 and t = 1 are back on it, so the action lands on end_.
    last_ = lerp(start_, end_, t) + Vec2(0, height_ * 4 * frac * (1 - frac));
    target_->setPosition(last_);
}

JumpTo::JumpTo(float duration, Vec2 position, float height, int jumps)
    : JumpBy(duration, {}, height, jumps), position_(position) {}
Ptr<JumpTo> JumpTo::create(float duration, Vec2 position, float height, int jumps) {
    return Ptr<JumpTo>(new JumpTo(duration, position, height, jumps));
}
Ptr<Action> JumpTo::clone() const {
    return create(duration_, position_, height_, jumps_);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // As in MoveTo, this has to come after the base call, which computes end_ from a zero delta.
    end_ = position_;
}

// --- blink ---

Blink::Blink(float duration, int times) : times_(std::max(times, 0)) {
    duration_ = validDuration(duration);
}
Ptr<Blink> Blink::create(float duration, int times) {
    return Ptr<Blink>(new Blink(duration, times));
}
Ptr<Action> Blink::clone() const {
    return create(duration_, times_);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Kept so that the end, or an early stop, gives the node back the visibility it had.
    original_ = target->isVisible();
}

void Blink::update(float t) {
    if (times_ == 0 || t >= 1) {
        target_->setVisible(original_);
        return;
    }
    float blinks = t * static_cast<float>(times_);
    // Each blink is hidden in its first half and shown in its second. With 2 blinks the node is
    // hidden up to t = 0.25, shown up to 0.5, then the same again.
    target_->setVisible(blinks - std::floor(blinks) >= 0.5f);
}

void Blink::stop() {
    // An action stopped halfway could leave the node hidden. This runs before the base stop, so it
    // does not depend on what that does to target_.
    if (target_) target_->setVisible(original_);
    ActionInterval::stop();
}

// --- Bezier ---

BezierBy::BezierBy(float duration, const BezierConfig& config) : config_(config), path_(config) {
    duration_ = validDuration(duration);
}
Ptr<BezierBy> BezierBy::create(float duration, const BezierConfig& config) {
    return Ptr<BezierBy>(new BezierBy(duration, config));
}
Ptr<Action> BezierBy::clone() const {
    return create(duration_, config_);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = last_ = target->getPosition();
    // The working path is reset from config_ on each start; BezierTo then replaces it with
    // offsets, leaving config_ untouched for clones.
    path_ = config_;
}

void BezierBy::update(float t) {
    start_ += drift(target_, last_);
    // The starting point is the origin of the path, so its u^3 term is zero and left out. At t = 1
    // only endPosition remains, which puts the node at start_ + endPosition.
    float u = 1 - t;
    // Cubic Bernstein form from the start (relative origin) through both control points.
    Vec2 p =
        path_.control1 * (3 * u * u * t) + path_.control2 * (3 * u * t * t) + path_.endPosition * (t * t * t);
    last_ = start_ + p;
    target_->setPosition(last_);
}

Ptr<BezierTo> BezierTo::create(float duration, const BezierConfig& config) {
    return Ptr<BezierTo>(new BezierTo(duration, config));
}
Ptr<Action> BezierTo::clone() const {
    return create(duration_, config_);
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // Turns absolute points into offsets from the start, as update expects: from (100, 0), an end
    // of (300, 50) becomes (200, 50).
    path_ = {config_.control1 - start_, config_.control2 - start_, config_.endPosition - start_};
}

// --- orbit turn ---

OrbitTurn::OrbitTurn(float duration, float startAngle, float deltaAngle)
    : startAngle_(startAngle), deltaAngle_(deltaAngle) {
    duration_ = validDuration(duration);
}
Ptr<OrbitTurn> OrbitTurn::create(float duration, float startAngle, float deltaAngle) {
    return Ptr<OrbitTurn>(new OrbitTurn(duration, startAngle, deltaAngle));
}
Ptr<Action> OrbitTurn::clone() const {
    return create(duration_, startAngle_, deltaAngle_);
}

void OrbitTurn::update(float t) {
    // The angle comes from the action's own settings, not from the node, so the node jumps to
    // startAngle_ at t = 0 and turns by others are overwritten.
    target_->setOrbitAngle(startAngle_ + deltaAngle_ * t);
}

// --- delay ---

DelayTime::DelayTime(float duration) {
    // Only the duration matters; no property of the node is changed here.
    duration_ = validDuration(duration);
}
Ptr<DelayTime> DelayTime::create(float duration) {
    return Ptr<DelayTime>(new DelayTime(duration));
}
Ptr<Action> DelayTime::clone() const {
    return create(duration_);
}

} // namespace eng
