// UTF-8 decoding for text layout. Malformed input never reads past the end of the text.
#pragma once
#include <cstddef>
#include <string_view>

namespace eng::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point starting at byte `pos` (pos < text.size()) and stores its byte length
// in `length` (at least 1). A malformed, overlong, surrogate or truncated sequence decodes as
// kReplacement with length 1, so the next call resynchronises on the following byte.
char32_t decode(std::string_view text, size_t pos, size_t& length);

} // namespace eng::utf8
