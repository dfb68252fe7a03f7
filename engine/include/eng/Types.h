// Plain value types of the engine: points, sizes, rectangles, colours, 2D transforms.
#pragma once
#include <cmath>
#include <cstdint>

namespace eng {

// Component-wise point or offset. The defaulted == compares the floats exactly, with no tolerance,
// so positions reached by different sums may differ in the last bit.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

// Edges come from origin plus size, and a negative size is not normalised: Rect(10, 0, -4, 5) has
// minX 10 and maxX 6, so contains() holds for no point.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return origin.x + size.width / 2; }
    constexpr float midY() const { return origin.y + size.height / 2; }
    // Edges inclusive, like the phone engine's hit tests.
    constexpr bool contains(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    // Rects that only touch also count: x ranges 0..10 and 10..15 meet, because 10 < 10 is false.
    constexpr bool intersects(const Rect& o) const {
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    constexpr bool operator==(const Rect&) const = default;
};

// Starts out white, so a colour left unset is not black.
struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B&) const = default;
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color4B&) const = default;
};

namespace colors {
inline constexpr Color3B kWhite{255, 255, 255};
inline constexpr Color3B kBlack{0, 0, 0};
} // namespace colors

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    // Brace lists such as those in concat() and inverse() fill the fields in this order, column by
    // column; the defaults make `{}` the identity.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static constexpr Affine identity() { return {}; }
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this applied after `inner`: result(p) = this(inner(p)).
    constexpr Affine concat(const Affine& inner) const {
        // Order matters. Scaling by 2 as the outer and a move by (3, 0) as the inner give tx = 2 *
        // 3 + 0 = 6; swapped, tx stays 3.
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    Affine inverse() const {
        float det = a * d - b * c;
        // A transform that flattens an axis, such as a scale of 0, has no inverse. The caller gets
        // the identity and no other sign of it.
        if (det == 0) return identity();
        float id = 1.0f / det;
        // The last two terms undo the move in the inverted axes. For scale 2 and tx 6, det is 4
        // and id 0.25, giving a = 0.5 and tx = -12 * 0.25 = -3; so 8 maps back to 1.
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }
    Rect applyRect(const Rect& r) const;
};

enum class BlendMode : uint8_t { Normal, Additive };
// How a picture is sampled when drawn larger or smaller than its pixels: blended, or the
// nearest pixel (pixel art).
enum class TextureFilter : uint8_t { Linear, Nearest };

} // namespace eng
