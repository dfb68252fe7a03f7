#include "eng/TextLayout.h"

#include <algorithm>

#include "eng/Utf8.h"

namespace eng {

namespace {
constexpr size_t kNoBreak = static_cast<size_t>(-1);
// Float sums of advances may land a hair above a width they exactly fill.
constexpr float kWidthSlack = 1e-3f;

bool isTrailingBlank(char c) {
    return c == ' ' || c == '\r';
}

// Width of text[begin, end) on one line, kerning included.
float measure(std::string_view text, size_t begin, size_t end, const TextMetrics& m) {
    float w = 0;
    char32_t prev = 0;
    for (size_t pos = begin, len = 0; pos < end; pos += len) {
        char32_t cp = utf8::decode(text, pos, len);
        w += m.advance(cp) + (pos > begin ? m.kerning(prev, cp) : 0);
        prev = cp;
    }
    return w;
}
} // namespace

bool TextLayout::breaksAnywhere(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF)    // CJK radicals, punctuation, kana, unified ideographs
           || (cp >= 0xAC00 && cp <= 0xD7AF) // Hangul syllables
           || (cp >= 0xF900 && cp <= 0xFAFF) // compatibility ideographs
           || (cp >= 0xFF00 && cp <= 0xFFEF) // full- and half-width forms
           || (cp >= 0x20000 && cp <= 0x3FFFF);
}

void TextLayout::layout(std::string_view text, const TextMetrics& m, Size box, TextHAlign h, TextVAlign v) {
    lines_.clear();
    const float boxWidth = box.width > 0 ? box.width : 0;
    if (!text.empty()) {
        size_t begin = 0;
        while (true) {
            size_t end = std::min(text.find('\n', begin), text.size());
            wrapParagraph(text, begin, end, m, boxWidth);
            if (end == text.size()) break;
            begin = end + 1;
        }
    }

    const float lineHeight = m.lineHeight();
    float widest = 0;
    for (const Line& l : lines_) widest = std::max(widest, l.width);
    extent_ = {widest, lineHeight * static_cast<float>(lines_.size())};
    content_ = {box.width > 0 ? box.width : extent_.width, box.height > 0 ? box.height : extent_.height};

    float spare = content_.height - extent_.height;
    float top = content_.height;
    if (v == TextVAlign::Center) top -= spare / 2;
    if (v == TextVAlign::Bottom) top -= spare;
    for (size_t i = 0; i < lines_.size(); ++i) {
        Line& l = lines_[i];
        float x = 0;
        if (h == TextHAlign::Center) x = (content_.width - l.width) / 2;
        if (h == TextHAlign::Right) x = content_.width - l.width;
        l.origin = {x, top - lineHeight * static_cast<float>(i + 1)};
    }
}

void TextLayout::wrapParagraph(std::string_view text, size_t begin, size_t end, const TextMetrics& m,
                               float boxWidth) {
    size_t start = begin;  // first byte of the line being filled
    size_t brk = kNoBreak; // latest place where that line may end
    float width = 0;
    char32_t prev = 0;
    size_t pos = begin, len = 0;
    while (pos < end) {
        char32_t cp = utf8::decode(text, pos, len);
        float adv = m.advance(cp) + (pos > start ? m.kerning(prev, cp) : 0);
        bool space = cp == ' ';
        // Spaces never wrap: they hang past the edge and are dropped at the break.
        if (boxWidth > 0 && !space && pos > start && width + adv > boxWidth + kWidthSlack) {
            size_t cut = (brk != kNoBreak && brk > start) ? brk : pos;
            addLine(text, start, cut, m);
            start = cut;
            while (start < pos && text[start] == ' ') ++start;
            width = measure(text, start, pos, m);
            brk = kNoBreak;
            continue; // place this character again on the new line
        }
        bool wide = breaksAnywhere(cp);
        if (space || wide) brk = pos;
        width += adv;
        prev = cp;
        pos += len;
        if (wide) brk = pos;
    }
    addLine(text, start, end, m);
}

void TextLayout::addLine(std::string_view text, size_t begin, size_t end, const TextMetrics& m) {
    while (end > begin && isTrailingBlank(text[end - 1])) --end;
    lines_.push_back({begin, end, measure(text, begin, end, m), {}});
}

} // namespace eng
