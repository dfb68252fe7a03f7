// Easing curves: pure functions from normalised time to progress.
#pragma once
#include <cstdint>

namespace eng {

enum class EaseKind : uint8_t {
    Linear,
    In,  // t^rate
    Out, // t^(1/rate)
    InOut,
    SineIn,
    SineOut,
    SineInOut,
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
    BackIn, // overshoots by about 10% (below 0 near the start for In, above 1 near the end for Out)
    BackOut,
    BackInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    CircleIn,
    CircleOut,
    CircleInOut,
    QuinticIn,
    QuinticOut,
    QuinticInOut,
};

// Progress at normalised time t. t is clamped to [0, 1]; every curve gives exactly 0 at 0 and 1 at 1,
// and Back and Elastic leave [0, 1] in between. `param` is the rate of In/Out/InOut (default 2) and the
// period of the Elastic curves (default 0.3, 0.45 for ElasticInOut); 0 or less picks the default.
// The other curves ignore it.
float ease(EaseKind kind, float t, float param = 0);

} // namespace eng
