// Easing curves at known points, and the rules every curve keeps at its ends.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "eng/Ease.h"

using eng::ease;
using eng::EaseKind;

namespace {

// Checks the easing function against a table of known points, then against rules that hold for a
// whole list of curves. Each table row becomes a test of its own through the parameterised
// fixture, and the stream operator makes a failing row readable. The plain tests below loop over
// curve kinds instead and mark the kind with a scoped trace.
struct Point {
    EaseKind kind;
    // Meaning depends on the kind: a rate for the power curves, a period for the elastic ones. 0
    // asks for the default.
    float param;
    float t;
    float expected;
};

// Found by the test library through argument-dependent lookup; without it a failing row would be
// printed as raw bytes.
std::ostream& operator<<(std::ostream& os, const Point& p) {
    return os << "kind " << int(p.kind) << " param " << p.param << " t " << p.t;
}

class EaseAtPoint : public ::testing::TestWithParam<Point> {};

TEST_P(EaseAtPoint, MatchesClosedForm) {
    const Point& p = GetParam();
    // The tolerance leaves room for float rounding in powers and sines; exact equality is asked
    // for only at the ends of the curves.
    EXPECT_NEAR(ease(p.kind, p.t, p.param), p.expected, 1e-5f);
}

// Some rows worked out: In with rate 3 gives 0.5^3 = 0.125, while Out takes the root, so
// 0.125^(1/3) = 0.5. InOut with rate 2 at 0.75 gives 1 - 0.5^2 / 2 = 0.875. BounceIn mirrors
// BounceOut: 1 - 0.765625 = 0.234375, and BounceInOut at 0.25 is half of that, 0.1171875. Back
// does not follow this halving: BackInOut at 0.25 is -0.0996818, more than half of BackIn's
// -0.0876975 at 0.5, because the in-out form overshoots more strongly.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseAtPoint,
    ::testing::Values(
        Point{EaseKind::Linear, 0, 0.25f, 0.25f}, Point{EaseKind::Linear, 0, 0.5f, 0.5f},
        // Power curves with a rate; 0 means the default rate of 2.
        Point{EaseKind::In, 2, 0.5f, 0.25f}, Point{EaseKind::In, 3, 0.5f, 0.125f},
        Point{EaseKind::In, 0, 0.5f, 0.25f}, Point{EaseKind::Out, 2, 0.25f, 0.5f},
        Point{EaseKind::Out, 3, 0.125f, 0.5f}, Point{EaseKind::InOut, 2, 0.25f, 0.125f},
        Point{EaseKind::InOut, 2, 0.5f, 0.5f}, Point{EaseKind::InOut, 2, 0.75f, 0.875f},
        Point{EaseKind::SineIn, 0, 0.5f, 0.29289322f}, Point{EaseKind::SineOut, 0, 0.5f, 0.70710678f},
        Point{EaseKind::SineInOut, 0, 0.25f, 0.14644661f}, Point{EaseKind::SineInOut, 0, 0.5f, 0.5f},
        Point{EaseKind::ExponentialIn, 0, 0.5f, 0.03125f}, Point{EaseKind::ExponentialOut, 0, 0.5f, 0.96875f},
        Point{EaseKind::ExponentialInOut, 0, 0.25f, 0.015625f},
        Point{EaseKind::ExponentialInOut, 0, 0.5f, 0.5f},
        Point{EaseKind::ExponentialInOut, 0, 0.75f, 0.984375f},
        // Back dips to -10% of the travel (near t = 0.42 for In) and overshoots as much for Out.
        Point{EaseKind::BackIn, 0, 0.5f, -0.0876975f}, Point{EaseKind::BackIn, 0, 0.42f, -0.1000041f},
        Point{EaseKind::BackOut, 0, 0.5f, 1.0876975f}, Point{EaseKind::BackOut, 0, 0.58f, 1.1000041f},
        Point{EaseKind::BackInOut, 0, 0.25f, -0.0996818f}, Point{EaseKind::BackInOut, 0, 0.5f, 0.5f},
        Point{EaseKind::BackInOut, 0, 0.75f, 1.0996818f},
        // Bounce: the first fall lands at t = 1/2.75, then arcs of 3/4, 15/16 and 63/64.
        Point{EaseKind::BounceOut, 0, 0.2f, 0.3025f}, Point{EaseKind::BounceOut, 0, 1 / 2.75f, 1.0f},
        Point{EaseKind::BounceOut, 0, 0.5f, 0.765625f}, Point{EaseKind::BounceOut, 0, 0.8f, 0.94f},
        Point{EaseKind::BounceOut, 0, 0.9f, 0.988125f}, Point{EaseKind::BounceIn, 0, 0.5f, 0.234375f},
        Point{EaseKind::BounceInOut, 0, 0.25f, 0.1171875f}, Point{EaseKind::BounceInOut, 0, 0.5f, 0.5f},
        Point{EaseKind::BounceInOut, 0, 0.75f, 0.8828125f},
        // Elastic with period 0.3 by default (0.45 for in-out), or the one given.
        Point{EaseKind::ElasticOut, 0, 0.1f, 1.25f}, Point{EaseKind::ElasticOut, 0, 0.5f, 1.015625f},
        Point{EaseKind::ElasticOut, 0.3f, 0.5f, 1.015625f}, Point{EaseKind::ElasticOut, 0.5f, 0.5f, 0.96875f},
        Point{EaseKind::ElasticIn, 0, 0.5f, -0.015625f}, Point{EaseKind::ElasticIn, 0, 0.9f, -0.25f},
        Point{EaseKind::ElasticInOut, 0, 0.25f, 0.0119694f}, Point{EaseKind::ElasticInOut, 0, 0.5f, 0.5f},
        Point{EaseKind::ElasticInOut, 0, 0.75f, 0.9880306f}, Point{EaseKind::CircleIn, 0, 0.5f, 0.1339746f},
        Point{EaseKind::CircleOut, 0, 0.5f, 0.8660254f}, Point{EaseKind::CircleInOut, 0, 0.25f, 0.0669873f},
        Point{EaseKind::CircleInOut, 0, 0.5f, 0.5f}, Point{EaseKind::CircleInOut, 0, 0.75f, 0.9330127f},
        Point{EaseKind::QuinticIn, 0, 0.5f, 0.03125f}, Point{EaseKind::QuinticOut, 0, 0.5f, 0.96875f},
        Point{EaseKind::QuinticInOut, 0, 0.25f, 0.015625f}, Point{EaseKind::QuinticInOut, 0, 0.5f, 0.5f},
        Point{EaseKind::QuinticInOut, 0, 0.75f, 0.984375f}));

// Kept by hand: a new kind is covered by the end and clamp checks only once it is added here.
constexpr EaseKind kAllKinds[] = {EaseKind::Linear,
                                  EaseKind::In,
                                  EaseKind::Out,
                                  EaseKind::InOut,
                                  EaseKind::SineIn,
                                  EaseKind::SineOut,
                                  EaseKind::SineInOut,
                                  EaseKind::ExponentialIn,
                                  EaseKind::ExponentialOut,
                                  EaseKind::ExponentialInOut,
                                  EaseKind::BackIn,
                                  EaseKind::BackOut,
                                  EaseKind::BackInOut,
                                  EaseKind::BounceIn,
                                  EaseKind::BounceOut,
                                  EaseKind::BounceInOut,
                                  EaseKind::ElasticIn,
                                  EaseKind::ElasticOut,
                                  EaseKind::ElasticInOut,
                                  EaseKind::CircleIn,
                                  EaseKind::CircleOut,
                                  EaseKind::CircleInOut,
                                  EaseKind::QuinticIn,
                                  EaseKind::QuinticOut,
                                  EaseKind::QuinticInOut};

// An eased action must end exactly where the plain one ends, and nested eases may feed a curve
// values outside [0, 1]: those are clamped instead of producing NaN (circle) or wild powers.
TEST(Ease, EveryCurveIsExactAtItsEndsAndClampsOutside) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (EaseKind k : kAllKinds) {
        SCOPED_TRACE(int(k));
        // Exact comparison on purpose. A bare 2^(10(t - 1)) gives about 0.001 at t = 0, so such a
        // curve needs its ends handled apart.
        EXPECT_EQ(ease(k, 0), 0.0f);
        EXPECT_EQ(ease(k, 1), 1.0f);
        EXPECT_EQ(ease(k, -0.2f), 0.0f);
        EXPECT_EQ(ease(k, 1.3f), 1.0f);
        // Every ordered comparison with NaN is false, so a clamp made of "t < 0" and "t > 1" alone
        // would let it through. The rule is that NaN counts as the start.
        EXPECT_EQ(ease(k, nan), 0.0f);
        // 2.5 serves as a rate for some kinds and as a period for others. Values may leave [0, 1]
        // here, as Back and Elastic do, but they must stay finite.
        for (float t = 0.01f; t < 1; t += 0.01f) EXPECT_TRUE(std::isfinite(ease(k, t, 2.5f)));
    }
}

// The in-out curves are the in curve on the first half and its mirror on the second.
TEST(Ease, InOutCurvesAreSymmetric) {
    // These are the in-out kinds of the list above, also kept by hand.
    const EaseKind inOut[] = {EaseKind::InOut,       EaseKind::SineInOut,   EaseKind::ExponentialInOut,
                              EaseKind::BackInOut,   EaseKind::BounceInOut, EaseKind::ElasticInOut,
                              EaseKind::CircleInOut, EaseKind::QuinticInOut};
    // A point and its mirror must add up to 1: QuinticInOut gives 0.015625 at 0.25 and 0.984375 at
    // 0.75. The tolerance is needed because 1 - t is itself rounded. t = 0.5 is its own mirror,
    // and the table above covers it.
    for (EaseKind k : inOut)
        for (float t : {0.1f, 0.2f, 0.3f, 0.45f}) {
            SCOPED_TRACE(int(k));
            EXPECT_NEAR(ease(k, t) + ease(k, 1 - t), 1.0f, 1e-5f) << t;
        }
}

} // namespace
