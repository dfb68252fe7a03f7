// Breaks a UTF-8 text into lines and places them in a box. Labels run it when their text, size
// or box changes and keep the result for drawing.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "eng/TextMetrics.h"
#include "eng/Types.h"

namespace eng {

enum class TextHAlign : uint8_t { Left, Center, Right };
enum class TextVAlign : uint8_t { Top, Center, Bottom };

class TextLayout {
  public:
    struct Line {
        size_t begin = 0, end = 0; // byte range in the text; trailing spaces are left out
        float width = 0;           // points
        Vec2 origin;               // bottom left of the line's box inside the content box
    };

    // "\n" starts a new line. With box.width > 0 a line that would pass the width wraps: at the
    // last space, or next to a CJK character; a word wider than the box breaks between
    // characters. Every line keeps at least one character. A box side of 0 takes the text's
    // extent. The lines' storage is reused, so a relayout of a text that fits does not allocate.
    void layout(std::string_view text, const TextMetrics& metrics, Size box, TextHAlign h, TextVAlign v);

    const std::vector<Line>& lines() const { return lines_; }
    // The box, with its zero sides replaced by the text's extent.
    Size contentSize() const { return content_; }
    // Widest line by the number of lines times the line height.
    Size textExtent() const { return extent_; }

    // True for the scripts that may break between any two characters.
    static bool breaksAnywhere(char32_t cp);

  private:
    void wrapParagraph(std::string_view text, size_t begin, size_t end, const TextMetrics& m, float boxWidth);
    void addLine(std::string_view text, size_t begin, size_t end, const TextMetrics& m);

    std::vector<Line> lines_;
    Size content_, extent_;
};

} // namespace eng
