/*
 * Turns linear progress into eased progress through one pure function, ease, which picks a curve
 * by kind. Small helpers give the power, bounce, elastic and back shapes. An opposite curve mostly
 * comes from mirroring, 1 - f(1 - t), and an in-out curve from joining two half-size copies at t =
 * 0.5. Back and elastic curves leave the range 0 to 1 on the way, so users of the result must
 * accept that.
 */
#include "eng/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDefaultRate = 2.0f;
constexpr float kDefaultPeriod = 0.3f;
constexpr float kDefaultPeriodInOut = 0.45f;
// Back overshoot: gives a dip (or overshoot) of about 10% of the travel.
constexpr float kBackOvershoot = 1.70158f;
// Back in-out uses a larger constant so each half still overshoots by about 10%.
constexpr float kBackOvershootInOut = kBackOvershoot * 1.525f;

// With rate 2, t = 0.25 gives 0.5 * 0.5^2 = 0.125 and t = 0.75 gives 0.875; both halves meet at
// 0.5.
float powerInOut(float t, float rate) {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1 - 0.5f * std::pow(2 - t, rate);
}

// Four parabolic arcs of falling height, the last touching 1 at t = 1.
float bounceOut(float t) {
    constexpr float kScale = 7.5625f, kWidth = 2.75f;
    if (t < 1 / kWidth) return kScale * t * t;
    if (t < 2 / kWidth) {
        // Shifting t centres the arc on its lowest point. This one spans 0.5 / kWidth to each
        // side, where kScale * t * t is 0.25, so it starts and ends at 0.75 + 0.25 = 1. The later
        // arcs follow the same rule with floors 0.9375 and 0.984375.
        t -= 1.5f / kWidth;
        return kScale * t * t + 0.75f;
    }
    if (t < 2.5f / kWidth) {
        t -= 2.25f / kWidth;
        return kScale * t * t + 0.9375f;
    }
    t -= 2.625f / kWidth;
    return kScale * t * t + 0.984375f;
}

// Decaying sine of the given period, settling at 1.
float elasticOut(float t, float period) {
    // The quarter-period shift makes the sine -1 at t = 0, so the curve starts at 0. At t = 1 a
    // remainder of up to 2^-10 is left, which ease avoids by returning 1 itself. The period must
    // not be zero.
    return std::pow(2.0f, -10 * t) * std::sin((t - period / 4) * 2 * kPi / period) + 1;
}

float backIn(float t, float s) {
    // Below zero while t < s / (s + 1), about 0.63 for kBackOvershoot, then rises to exactly 1 at
    // t = 1.
    return t * t * ((s + 1) * t - s);
}

} // namespace

float ease(EaseKind kind, float t, float param) {
    if (!(t > 0)) return 0; // also catches NaN
    // Both ends are fixed here, so each curve below only sees t strictly between 0 and 1.
    if (t >= 1) return 1;
    // param is the exponent for In, Out and InOut and the period for the elastic kinds; the rest
    // ignore it. Zero, negative or NaN selects the default.
    const float rate = param > 0 ? param : kDefaultRate;
    switch (kind) {
    case EaseKind::Linear:
        return t;
    case EaseKind::In:
        return std::pow(t, rate);
    case EaseKind::Out:
        // This is the inverse of In, not its mirror image: with rate 2, t = 0.25 gives 0.5.
        return std::pow(t, 1 / rate);
    case EaseKind::InOut:
        return powerInOut(t, rate);
    case EaseKind::SineIn:
        return 1 - std::cos(t * kPi / 2);
    case EaseKind::SineOut:
        return std::sin(t * kPi / 2);
    case EaseKind::SineInOut:
        return 0.5f * (1 - std::cos(t * kPi));
    case EaseKind::ExponentialIn:
        return std::pow(2.0f, 10 * (t - 1));
    case EaseKind::ExponentialOut:
        return 1 - std::pow(2.0f, -10 * t);
    case EaseKind::ExponentialInOut:
        return t < 0.5f ? 0.5f * std::pow(2.0f, 20 * t - 10) : 1 - 0.5f * std::pow(2.0f, 10 - 20 * t);
    case EaseKind::BackIn:
        return backIn(t, kBackOvershoot);
    case EaseKind::BackOut:
        return 1 - backIn(1 - t, kBackOvershoot);
    case EaseKind::BackInOut:
        return t < 0.5f ? 0.5f * backIn(2 * t, kBackOvershootInOut)
                        : 1 - 0.5f * backIn(2 - 2 * t, kBackOvershootInOut);
    case EaseKind::BounceIn:
        return 1 - bounceOut(1 - t);
    case EaseKind::BounceOut:
        return bounceOut(t);
    case EaseKind::BounceInOut:
        return t < 0.5f ? 0.5f * (1 - bounceOut(1 - 2 * t)) : 0.5f * (1 + bounceOut(2 * t - 1));
    case EaseKind::ElasticIn:
        return 1 - elasticOut(1 - t, param > 0 ? param : kDefaultPeriod);
    case EaseKind::ElasticOut:
        return elasticOut(t, param > 0 ? param : kDefaultPeriod);
    case EaseKind::ElasticInOut: {
        const float period = param > 0 ? param : kDefaultPeriodInOut;
        return t < 0.5f ? 0.5f * (1 - elasticOut(1 - 2 * t, period))
                        : 0.5f * elasticOut(2 * t - 1, period) + 0.5f;
    }
    case EaseKind::CircleIn:
        return 1 - std::sqrt(1 - t * t);
    case EaseKind::CircleOut:
        // The max keeps the square root from getting a negative argument, which would yield NaN.
        return std::sqrt(std::max(0.0f, 1 - (t - 1) * (t - 1)));
    case EaseKind::CircleInOut:
        return t < 0.5f ? 0.5f * (1 - std::sqrt(1 - 4 * t * t))
                        : 0.5f * (1 + std::sqrt(std::max(0.0f, 1 - (2 - 2 * t) * (2 - 2 * t))));
    case EaseKind::QuinticIn:
        return t * t * t * t * t;
    case EaseKind::QuinticOut: {
        const float u = t - 1;
        return u * u * u * u * u + 1;
    }
    case EaseKind::QuinticInOut: {
        // 16 * t^5 is 0.5 * (2t)^5, which reaches 0.5 at the midpoint, where the other half takes
        // over.
        if (t < 0.5f) return 16 * t * t * t * t * t;
        const float u = t - 1;
        return 16 * u * u * u * u * u + 1;
    }
    }
    // Reached only for a value outside the listed kinds, which is then treated as linear.
    return t;
}

} // namespace eng
