// What text layout needs to know of a font: advances, kerning and line height, in points.
#pragma once

namespace eng {

class TextMetrics {
  public:
    virtual ~TextMetrics() = default;
    // Horizontal advance of one code point.
    virtual float advance(char32_t cp) const = 0;
    // Added between two neighbours on one line (negative pulls them together).
    virtual float kerning(char32_t /*prev*/, char32_t /*next*/) const { return 0; }
    // Distance from one line's top to the next line's top.
    virtual float lineHeight() const = 0;
};

} // namespace eng
