/*
 * Checks the picture book's small display helpers: class letters, gauge frame names and the
 * completion text. They turn numbers into strings, and the tables concentrate on values at and
 * beyond the ends of each range.
 */
#include "community/QVMobInfo.h"

#include <gtest/gtest.h>

#include "community/BookLayer.h"

namespace {

// Values outside 1 to 9 give a question mark instead of a letter.
TEST(PictureBookHelpers, ClassLetters) {
    const struct {
        int c;
        const char* letter;
    } cases[] = {{0, "?"},  {1, "F"},   {2, "E"},  {6, "A"}, {7, "S"},
                 {8, "SS"}, {9, "SS+"}, {10, "?"}, {-3, "?"}};
    for (const auto& c : cases) EXPECT_EQ(getMclass(c.c), c.letter) << c.c;
}

// The value is held within 1 to 21 and added to 100 for the frame number, so 20 gives 120 and 25
// gives 121.
TEST(PictureBookHelpers, GaugePictures) {
    const struct {
        int value;
        const char* frame;
    } cases[] = {{-5, "bok.101.png"}, {0, "bok.101.png"},  {1, "bok.101.png"}, {2, "bok.102.png"},
                 {20, "bok.120.png"}, {21, "bok.121.png"}, {25, "bok.121.png"}};
    for (const auto& c : cases) EXPECT_EQ(getMstatus(c.value), c.frame) << c.value;
}

// Single precision, truncated: the rate reads as it always has.
TEST(PictureBookHelpers, CompletionRateIsTruncated) {
    const struct {
        int found, total;
        const char* text;
    } cases[] = {
        {2, 3, "図鑑達成度 2/3 (66%)"},
        {1, 3, "図鑑達成度 1/3 (33%)"},
        {3, 3, "図鑑達成度 3/3 (100%)"},
        {0, 4, "図鑑達成度 0/4 (0%)"},
        {53, 100, "図鑑達成度 53/100 (52%)"} /* 0.53f * 100 is just below 53 */,
        {0, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BookLayer::rateText(c.found, c.total), c.text) << c.found << "/" << c.total;
}

} // namespace
