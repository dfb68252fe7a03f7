/*
 * Reads the text form of a bitmap font description and answers glyph, advance and kerning lookups.
 * parse walks the text line by line; FntLine splits each line into a tag and key=value pairs, and
 * the tag picks which part of the font they fill. Lines with an unknown tag or an unusable id are
 * skipped, and the font is refused only when its line height does not end up positive.
 */
#include "eng/BMFont.h"

#include <charconv>
#include <cmath>

#include "eng/FileUtils.h"

namespace eng {

namespace {
// Largest number of pages a font may declare; the page id indexes a vector.
constexpr int kMaxPages = 64;

// One "tag key=value key="quoted value" ..." line.
class FntLine {
  public:
    // The line is not copied: tag, keys and values are views into the parsed text, which must
    // outlive them.
    explicit FntLine(std::string_view line) : rest_(line) { tag_ = word(); }
    std::string_view tag() const { return tag_; }

    // Next key and value; false at the end of the line.
    bool next(std::string_view& key, std::string_view& value) {
        while (true) {
            skipBlanks();
            if (rest_.empty()) return false;
            size_t eq = rest_.find_first_of("= \t");
            if (eq == std::string_view::npos || rest_[eq] != '=') {
                word(); // a bare word: ignore it
                continue;
            }
            key = rest_.substr(0, eq);
            rest_.remove_prefix(eq + 1);
            if (!rest_.empty() && rest_.front() == '"') {
                // For "Red Sun" size=32 the closing quote is at 8, so the value is the 7
                // characters between the quotes and the rest starts at the blank.
                size_t close = rest_.find('"', 1);
                // Without a closing quote the value runs to the end of the line, and the clamp
                // below is needed because remove_prefix past the size is undefined.
                if (close == std::string_view::npos) close = rest_.size();
                value = rest_.substr(1, close - 1);
                rest_.remove_prefix(std::min(close + 1, rest_.size()));
            } else {
                value = word();
            }
            return true;
        }
    }

  private:
    void skipBlanks() {
        while (!rest_.empty() && (rest_.front() == ' ' || rest_.front() == '\t')) rest_.remove_prefix(1);
    }
    std::string_view word() {
        skipBlanks();
        // find_first_of gives npos when no blank follows; the clamp turns that into the rest of
        // the line.
        size_t end = std::min(rest_.find_first_of(" \t"), rest_.size());
        std::string_view w = rest_.substr(0, end);
        rest_.remove_prefix(end);
        return w;
    }
    std::string_view rest_, tag_;
};

// A whole integer, or nullopt for anything else.
std::optional<long> toInt(std::string_view s) {
    long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character it cannot use, so the end check refuses input such
    // as 12px; an empty string or an overflow sets ec.
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// Text that toInt refuses counts as 0, so a bad glyph field does not drop the glyph.
float toFloat(std::string_view s) {
    auto v = toInt(s);
    return v ? static_cast<float>(*v) : 0.0f;
}

bool isCodePoint(long v) {
    return v >= 0 && v <= 0x10FFFF;
}
} // namespace

std::optional<BMFont> BMFont::parse(std::string_view text, std::string_view folder) {
    BMFont font;
    std::string_view key, value;
    while (!text.empty()) {
        size_t nl = std::min(text.find('\n'), text.size());
        std::string_view raw = text.substr(0, nl);
        // The last line may lack a newline; the clamp then empties the text and ends the loop.
        text.remove_prefix(std::min(nl + 1, text.size()));
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

        FntLine line(raw);
        if (line.tag() == "info") {
            while (line.next(key, value)) {
                if (key == "face") font.face_ = value;
                if (key == "size")
                    font.size_ = std::fabs(toFloat(value)); // negative means "match cell height"
            }
        } else if (line.tag() == "common") {
            while (line.next(key, value)) {
                if (key == "lineHeight") font.lineHeight_ = toFloat(value);
                if (key == "base") font.base_ = toFloat(value);
            }
        } else if (line.tag() == "page") {
            std::optional<long> id;
            std::string_view file;
            while (line.next(key, value)) {
                if (key == "id") id = toInt(value);
                if (key == "file") file = value;
            }
            // The id comes from the file and sizes the vector, so it must lie in 0 to 63.
            if (!id || *id < 0 || *id >= kMaxPages) continue;
            auto index = static_cast<size_t>(*id);
            // Pages may come in any order; gaps stay as empty names until their own line fills
            // them.
            if (font.pages_.size() <= index) font.pages_.resize(index + 1);
            if (FileUtils::isSafeRelativePath(file))
                font.pages_[index] =
                    folder.empty() ? std::string(file) : std::string(folder) + "/" + std::string(file);
        } else if (line.tag() == "char") {
            std::optional<long> id;
            Glyph g;
            while (line.next(key, value)) {
                if (key == "id")
                    id = toInt(value);
                else if (key == "x")
                    g.source.origin.x = toFloat(value);
                else if (key == "y")
                    g.source.origin.y = toFloat(value);
                else if (key == "width")
                    g.source.size.width = toFloat(value);
                else if (key == "height")
                    g.source.size.height = toFloat(value);
                else if (key == "xoffset")
                    g.offset.x = toFloat(value);
                else if (key == "yoffset")
                    g.offset.y = toFloat(value);
                else if (key == "xadvance")
                    g.advance = toFloat(value);
                else if (key == "page")
                    g.page = static_cast<int>(toInt(value).value_or(0));
            }
            // A later line with the same id replaces the earlier glyph.
            if (id && isCodePoint(*id)) font.glyphs_[static_cast<char32_t>(*id)] = g;
        } else if (line.tag() == "kerning") {
            std::optional<long> first, second;
            float amount = 0;
            while (line.next(key, value)) {
                if (key == "first") first = toInt(value);
                if (key == "second") second = toInt(value);
                if (key == "amount") amount = toFloat(value);
            }
            // A zero amount need not be stored, as kerning returns 0 for a missing pair.
            if (first && second && isCodePoint(*first) && isCodePoint(*second) && amount != 0)
                font.kernings_[pairKey(static_cast<char32_t>(*first), static_cast<char32_t>(*second))] =
                    amount;
        }
    }
    if (font.lineHeight_ <= 0) return std::nullopt;
    return font;
}

float BMFont::advance(char32_t cp) const {
    const Glyph* g = glyph(cp);
    return g ? g->advance : 0;
}

float BMFont::kerning(char32_t prev, char32_t next) const {
    auto it = kernings_.find(pairKey(prev, next));
    return it == kernings_.end() ? 0 : it->second;
}

// The pointer leads into the glyph map, so use it only while this font lives unchanged.
const BMFont::Glyph* BMFont::glyph(char32_t cp) const {
    auto it = glyphs_.find(cp);
    return it == glyphs_.end() ? nullptr : &it->second;
}

} // namespace eng
