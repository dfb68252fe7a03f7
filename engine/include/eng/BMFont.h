// A bitmap font read from the text .fnt format: glyph rectangles and advances, kerning pairs,
// line height and the pictures of its pages.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "eng/TextMetrics.h"
#include "eng/Types.h"

namespace eng {

class BMFont final : public TextMetrics {
  public:
    struct Glyph {
        Rect source; // in the page picture's pixels, origin top left
        Vec2 offset; // from the pen position to the glyph's top left, y down
        float advance = 0;
        int page = 0;
    };

    // Reads the "info", "common", "page", "char" and "kerning" lines; other lines are skipped.
    // Page pictures are named relative to `folder` (the .fnt's folder, may be empty); a page name
    // that is not a safe relative path is left empty. nullopt without a positive line height.
    static std::optional<BMFont> parse(std::string_view text, std::string_view folder);

    // A code point the font lacks takes no room.
    float advance(char32_t cp) const override;
    float kerning(char32_t prev, char32_t next) const override;
    float lineHeight() const override { return lineHeight_; }

    const Glyph* glyph(char32_t cp) const;
    const std::string& face() const { return face_; }
    float size() const { return size_; }
    // Distance from a line's top to its baseline.
    float base() const { return base_; }
    const std::vector<std::string>& pages() const { return pages_; }
    size_t glyphCount() const { return glyphs_.size(); }

  private:
    static uint64_t pairKey(char32_t a, char32_t b) { return (uint64_t(a) << 32) | b; }

    std::string face_;
    float size_ = 0, lineHeight_ = 0, base_ = 0;
    std::vector<std::string> pages_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::unordered_map<uint64_t, float> kernings_;
};

} // namespace eng
