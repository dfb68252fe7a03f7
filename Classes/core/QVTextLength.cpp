/*
 * Counts UTF-8 characters by stepping from lead byte to lead byte, without validating the bytes
 * between.
 */
#include "core/QVTextLength.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

size_t sequenceLength(unsigned char lead) {
    // Counts leading one-bits: 0xE3 is 11100011, so three ones and a step of 3.
    size_t ones = 0;
    while (ones < 8 && (lead & (0x80u >> ones))) ++ones;
    return ones <= 1 ? 1 : ones; // a continuation byte (one leading one) stands alone
}

} // namespace

size_t QVTextLength::count(std::string_view text) {
    if (text.size() > 2 && text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    size_t chars = 0;
    for (size_t pos = 0; pos < text.size(); ++chars) {
        const size_t step = sequenceLength(static_cast<unsigned char>(text[pos]));
        // With two bytes left and a step of 3, pos moves by 2 and the loop ends.
        pos += step < text.size() - pos ? step : text.size() - pos; // never past the end
    }
    return chars;
}
