// Lengths of typed texts in characters, as the screens that limit a name or a profile count
// them: one character per UTF-8 lead byte, a leading byte-order mark not counted.
#pragma once
#include <cstddef>
#include <string_view>

class QVTextLength {
  public:
    QVTextLength() = delete;

    // Each character is counted at its first byte: a byte below 0x80 is one character; a byte
    // with its top bit set starts a sequence as long as its leading one-bits (a stray
    // continuation byte counts as one); a sequence cut short by the end of the text still counts
    // once. A byte-order mark at the start of a text of three or more bytes is not counted.
    static size_t count(std::string_view text);
};
