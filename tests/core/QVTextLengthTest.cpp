// Typed texts are counted in characters at their lead bytes; a leading byte-order mark of a text
// of three or more bytes is not counted, and no sequence reads past the end of the text.
#include "core/QVTextLength.h"

#include <gtest/gtest.h>

#include <string>

TEST(QVTextLength, CountsCharactersAtTheirLeadBytes) {
    const struct {
        std::string text;
        size_t chars;
    } cases[] = {
        {"", 0},
        {"ab", 2},
        {"abc", 3},
        {"\xE7\xAB\x9C\xE3\x81\xAE\xE7\x89\x99", 3},             // three Japanese characters, nine bytes
        {"\xEF\xBB\xBF\xE7\xAB\x9C\xE3\x81\xAE\xE7\x89\x99", 3}, // the same after a byte-order mark
        {"\xEF\xBB\xBF", 0},                                     // a bare mark of three bytes
        {"\xEF\xBB", 1},                                         // two bytes are no mark: one cut sequence
        {"a\xEF\xBB\xBF", 2},                                    // a mark later in the text is a character
        {"\x80\x80z", 3},                                        // stray continuation bytes count one each
        {"a\xE7\xAB", 2},                                        // a sequence cut by the end counts once
        {"\xFF", 1},                                             // eight leading one-bits at the very end
        {"\xF8\x88\x80\x80\x80" "b", 2},                         // a five-byte lead takes five bytes
        {std::string(200, 'x'), 200},
    };
    for (const auto& c : cases) EXPECT_EQ(QVTextLength::count(c.text), c.chars) << testing::PrintToString(c.text);
}
