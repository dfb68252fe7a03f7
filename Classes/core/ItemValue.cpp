/*
 * Computes the shown value of equipment in single precision and clamps it to the int range.
 */
#include "core/ItemValue.h"

#include <cmath>
#include <limits>

// v = 100, g = 30, l = 5: t = 0.5, u = 3.5, w = 349.91, result 350. Taking off 0.09 keeps a tiny
// rounding excess from lifting the result by one.
int ItemValue::value(int v, int g, int l) {
    float t = static_cast<float>(g) / 100.0f + 0.2f;
    if (l > 10) t += 0.1f;
    const float u = std::fmaf(static_cast<float>(l), t, 1.0f);
    const float w = std::fmaf(static_cast<float>(v), u, -0.09f);
    const float c = std::ceil(w);
    // Server values far out of range must not overflow the conversion.
    if (!(c < static_cast<float>(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
    if (!(c > static_cast<float>(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
    return static_cast<int>(c);
}
