/*
 * Decodes one UTF-8 code point at a byte position, which must lie inside the text. Malformed input
 * gives kReplacement with length left at 1, so a caller that steps by length still advances and
 * picks up again at the next byte.
 */
#include "eng/Utf8.h"

namespace eng::utf8 {

char32_t decode(std::string_view text, size_t pos, size_t& length) {
    length = 1;
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) return lead;

    size_t need;
    char32_t cp;
    char32_t min;
    if ((lead & 0xE0) == 0xC0) {
        need = 1, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        need = 2, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        need = 3, cp = lead & 0x07, min = 0x10000;
    } else {
        return kReplacement; // stray continuation byte or invalid lead
    }
    if (text.size() - pos <= need) return kReplacement; // truncated at the end
    for (size_t i = 1; i <= need; ++i) {
        const unsigned char c = byte(pos + i);
        if ((c & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | (c & 0x3F);
    }
    // min rejects overlong forms: C0 80 decodes to 0, below 0x80. Surrogates and values past
    // 0x10FFFF are no characters either.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    length = need + 1;
    return cp;
}

} // namespace eng::utf8
