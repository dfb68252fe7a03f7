// Labels: the fixed headless metrics, line breaking and wrapping, alignment in the box, malformed
// UTF-8, and bitmap fonts read from .fnt files.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "eng/BMFont.h"
#include "eng/Director.h"
#include "eng/FileUtils.h"
#include "eng/LabelBMFont.h"
#include "eng/LabelTTF.h"
#include "eng/Utf8.h"

namespace eng {
namespace {

constexpr const char* kFont = "font/C4_Tantalum_H_04.ttf";

class LabelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::resetInstance();
        FileUtils::resetInstance();
    }
};

std::vector<std::string> lineTexts(const LabelTTF& l) {
    std::vector<std::string> out;
    for (size_t i = 0; i < l.lineCount(); ++i) out.emplace_back(l.lineText(i));
    return out;
}

// Size 10: ASCII advances 5, other code points 10, lines are 12 high.
struct MetricsCase {
    const char* text;
    size_t lines;
    Size size;
};

TEST_F(LabelTest, UnboxedLabelTakesTheTextsExtent) {
    const MetricsCase cases[] = {
        {"abc", 1, {15, 12}},     {"日本語", 1, {30, 12}},
        {"HP日本", 1, {30, 12}},  {"ab\ncdef", 2, {20, 24}},
        {"a\n", 2, {5, 24}},      // a trailing newline opens an empty line
        {"a\r\nbc", 2, {10, 24}}, // CR of a CRLF takes no room
        {"", 0, {0, 0}},          {"\xF0\x9F\x98\x80!", 1, {15, 12}}, // four-byte code point
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto l = LabelTTF::create(c.text, kFont, 10);
        EXPECT_EQ(l->lineCount(), c.lines);
        EXPECT_EQ(l->getContentSize(), c.size);
        EXPECT_EQ(l->shownText(), c.text);
    }
}

struct WrapCase {
    const char* text;
    float boxWidth;
    std::vector<std::string> lines;
};

TEST_F(LabelTest, WrapsAtSpacesForLatinAndBetweenCharactersForCJK) {
    const WrapCase cases[] = {
        {"hello world", 40, {"hello", "world"}},
        {"one two three", 45, {"one two", "three"}},
        {"aaaaaaaaaaaa", 40, {"aaaaaaaa", "aaaa"}}, // a word wider than the box breaks anywhere
        {"日本語のテキスト", 35, {"日本語", "のテキ", "スト"}},
        {"ok 日本語です", 40, {"ok 日本", "語です"}}, // a CJK character may end a line mid-word
        {"a    b", 10, {"a", "b"}},                   // spaces at the break are dropped
        {"  lead", 100, {"  lead"}},                  // leading spaces of a paragraph stay
        {"日本", 5, {"日", "本"}},                    // a box narrower than a character: one each
        {"ab cd\nef", 15, {"ab", "cd", "ef"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto l = LabelTTF::create(c.text, kFont, 10, {c.boxWidth, 0});
        EXPECT_EQ(lineTexts(*l), c.lines);
        for (const auto& line : l->lines()) EXPECT_LE(line.width, std::max(c.boxWidth, 10.0f));
        // Width is the box; height follows the lines.
        EXPECT_EQ(l->getContentSize(), Size(c.boxWidth, 12.0f * static_cast<float>(c.lines.size())));
    }
}

TEST_F(LabelTest, FullBoxIsTheContentSizeAndLinesAlignInsideIt) {
    struct Case {
        TextHAlign h;
        TextVAlign v;
        Vec2 origin; // of the one line "ab" (10 x 12) in a 100 x 60 box
    };
    const Case cases[] = {
        {TextHAlign::Left, TextVAlign::Top, {0, 48}},     {TextHAlign::Center, TextVAlign::Top, {45, 48}},
        {TextHAlign::Right, TextVAlign::Top, {90, 48}},   {TextHAlign::Left, TextVAlign::Center, {0, 24}},
        {TextHAlign::Right, TextVAlign::Bottom, {90, 0}}, {TextHAlign::Center, TextVAlign::Bottom, {45, 0}},
    };
    for (const auto& c : cases) {
        auto l = LabelTTF::create("ab", kFont, 10, {100, 60}, c.h, c.v);
        EXPECT_EQ(l->getContentSize(), Size(100, 60));
        ASSERT_EQ(l->lineCount(), 1u);
        EXPECT_EQ(l->lines()[0].origin, c.origin) << int(c.h) << "/" << int(c.v);
    }

    // Without a box, lines align within the widest one.
    auto l = LabelTTF::create("a\nbcd", kFont, 10, {}, TextHAlign::Right);
    EXPECT_EQ(l->lines()[0].origin, Vec2(10, 12));
    EXPECT_EQ(l->lines()[1].origin, Vec2(0, 0));
}

TEST_F(LabelTest, LayoutIsRedoneOnlyWhenTextSizeOrBoxChange) {
    auto l = LabelTTF::create("12", kFont, 10);
    auto scene = Scene::create();
    scene->addChild(l);
    director().runWithScene(scene);
    const uint32_t start = l->layoutRevision();

    for (int i = 0; i < 5; ++i) director().mainLoop(1.0f / 60);
    l->setString("12");
    l->setColor({240, 180, 20});
    l->enableShadow({2, -2}, 255, 3);
    l->enableOutline(colors::kWhite, 1);
    EXPECT_EQ(l->layoutRevision(), start);

    l->setString("12345");
    EXPECT_EQ(l->getContentSize(), Size(25, 12));
    l->setFontSize(20);
    EXPECT_EQ(l->getContentSize(), Size(50, 24));
    l->setDimensions({30, 0});
    EXPECT_EQ(l->lineCount(), 2u);
    EXPECT_EQ(l->layoutRevision(), start + 3);

    EXPECT_EQ(l->getShadow().offset, Vec2(2, -2));
    EXPECT_EQ(l->getOutline().color, colors::kWhite);
}

TEST_F(LabelTest, MalformedUtf8DecodesAsReplacementWithoutReadingPastTheEnd) {
    struct Case {
        std::string bytes;
        std::vector<size_t> lengths; // of each decoded step
    };
    const Case cases[] = {
        {"\xE6\x97", {1, 1}},        // truncated three-byte sequence
        {"\xF0\x9F\x98", {1, 1, 1}}, // truncated four-byte sequence
        {"\xFF\xFE", {1, 1}},        // bytes that never occur
        {"a\x80"
         "b",
         {1, 1, 1}},                 // stray continuation byte
        {"\xC0\xAF", {1, 1}},        // overlong '/'
        {"\xED\xA0\x80", {1, 1, 1}}, // surrogate half
        {"\xE6\x97\xA5"
         "a",
         {3, 1}}, // valid, for contrast
    };
    for (const auto& c : cases) {
        // An exact-size heap copy, so a read past the end trips the address sanitizer.
        std::unique_ptr<char[]> buf(new char[c.bytes.size()]);
        std::memcpy(buf.get(), c.bytes.data(), c.bytes.size());
        std::string_view text(buf.get(), c.bytes.size());
        std::vector<size_t> lengths;
        for (size_t pos = 0, len = 0; pos < text.size(); pos += len) {
            utf8::decode(text, pos, len);
            lengths.push_back(len);
        }
        EXPECT_EQ(lengths, c.lengths);
    }

    // Each bad byte is one wide character in a label; lines never split a byte sequence wrongly.
    auto l = LabelTTF::create("a\x80"
                              "b\xE6\x97",
                              kFont, 10, {15, 0});
    EXPECT_EQ(lineTexts(*l), (std::vector<std::string>{"a\x80", "b\xE6", "\x97"}));
}

TEST_F(LabelTest, DrawHandsTheLabelToTheRenderer) {
    struct TextRecorder : Renderer {
        std::vector<std::pair<const Node*, Affine>> texts;
        void drawText(const Node& label, const Affine& world) override { texts.emplace_back(&label, world); }
    };
    auto rec = std::make_shared<TextRecorder>();
    director().setRenderer(rec);
    auto scene = Scene::create();
    auto l = LabelTTF::create("ab", kFont, 10); // 10 x 12, anchored at its centre
    l->setPosition(100, 200);
    scene->addChild(l);
    director().runWithScene(scene);
    director().mainLoop(1.0f / 60);
    ASSERT_EQ(rec->texts.size(), 1u);
    EXPECT_EQ(rec->texts[0].first, l.get());
    EXPECT_EQ(rec->texts[0].second.apply({0, 0}), Vec2(95, 194));
}

// --- bitmap fonts ---

TEST_F(LabelTest, BMFontLabelUsesTheFntAdvancesKerningAndLineHeight) {
    FileUtils::getInstance().setSearchPaths({std::string(QV_FIXTURES) + "/engine"});
    auto l = LabelBMFont::create("AV1", "fonts/small.fnt");
    ASSERT_NE(l->font(), nullptr);
    EXPECT_EQ(l->font()->face(), "Small Test");
    EXPECT_EQ(l->font()->size(), 20);
    EXPECT_EQ(l->font()->base(), 18);
    ASSERT_EQ(l->font()->pages().size(), 1u);
    EXPECT_EQ(l->font()->pages()[0], "fonts/small.png"); // next to the .fnt
    const BMFont::Glyph* a = l->font()->glyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->source, Rect(10, 1, 12, 16));
    EXPECT_EQ(a->offset, Vec2(0, 2));

    EXPECT_EQ(l->getContentSize(), Size(12 + 12 - 3 + 10, 24)); // A, V kerned by -3, 1
    EXPECT_EQ(l->shownText(), "AV1");

    l->setString("1日\n1");
    EXPECT_EQ(l->getContentSize(), Size(30, 48));
    l->setString("Ax1"); // 'x' is not in the font: it takes no room
    EXPECT_EQ(l->getContentSize(), Size(22, 24));

    auto wrapped = LabelBMFont::create("11 11 11", "fonts/small.fnt", 50, TextHAlign::Center);
    EXPECT_EQ(wrapped->lineCount(), 2u); // "11 11" = 46 fits, the third word wraps
    EXPECT_EQ(wrapped->lineText(1), "11");
    EXPECT_EQ(wrapped->lines()[1].origin.x, 15);
    EXPECT_EQ(wrapped->getContentSize(), Size(50, 48));
}

TEST_F(LabelTest, MissingFntFallsBackToFixedMetricsAtSize32) {
    FileUtils::getInstance().setSearchPaths({std::string(QV_FIXTURES) + "/engine"});
    auto l = LabelBMFont::create("LEVEL UP!", "tantalumOutline.fnt");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->font(), nullptr);
    EXPECT_EQ(l->getContentSize().width, 9 * 16.0f);
    EXPECT_FLOAT_EQ(l->getContentSize().height, 38.4f);
    EXPECT_EQ(l->shownText(), "LEVEL UP!");
}

TEST_F(LabelTest, FntParserRejectsUnsafeOrBrokenFields) {
    auto font = BMFont::parse("common lineHeight=30 base=20\n"
                              "page id=0 file=\"../../secret.png\"\n"
                              "page id=1 file=\"/etc/x.png\"\n"
                              "page id=99999 file=\"far.png\"\n"
                              "char id=65 xadvance=abc x=1\n"
                              "char id=4294967296 xadvance=9\n"
                              "char id=66 xadvance=7\r\n"
                              "kerning first=65 second=66 amount=2\n"
                              "char id=\"unterminated",
                              "font");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->pages(), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(font->glyphCount(), 2u);
    EXPECT_EQ(font->advance('A'), 0);
    EXPECT_EQ(font->advance('B'), 7);
    EXPECT_EQ(font->kerning('A', 'B'), 2);

    EXPECT_FALSE(BMFont::parse("info size=20\nchar id=65 xadvance=10\n", ""));
    EXPECT_FALSE(BMFont::parse("", ""));
}

} // namespace
} // namespace eng
