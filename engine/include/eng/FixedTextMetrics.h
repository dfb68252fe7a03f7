// The engine's headless font: one fixed advance per character class, the same on every machine,
// so that wrapping and label sizes in tests do not depend on a font file.
#pragma once
#include "eng/TextMetrics.h"

namespace eng {

class FixedTextMetrics final : public TextMetrics {
  public:
    // Fractions of the font size.
    static constexpr float kNarrowAdvance = 0.5f; // ASCII
    static constexpr float kWideAdvance = 1.0f;   // every other code point (kana, kanji, ...)
    static constexpr float kLineHeight = 1.2f;

    explicit FixedTextMetrics(float fontSize) : size_(fontSize) {}
    // Control characters take no room.
    float advance(char32_t cp) const override {
        if (cp < 0x20 || cp == 0x7F) return 0;
        return (cp < 0x80 ? kNarrowAdvance : kWideAdvance) * size_;
    }
    float lineHeight() const override { return kLineHeight * size_; }

  private:
    float size_;
};

} // namespace eng
