// Text plists: every element type, reads with defaults, and malformed documents refused whole.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "eng/FileUtils.h"
#include "eng/Plist.h"

using namespace eng;

namespace {

// Parses short plist texts and checks the values read from them or that the document is refused.
// Most bodies go through wrap, which puts the XML declaration, DOCTYPE and plist element around
// them; tests of unusual outer forms pass their text bare. A refused document gives an empty
// result, so tests assert on it before reading. Reads from a parsed value don't fail: they fall
// back to a default.
std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">" +
           body + "</plist>";
}

class PlistTest : public ::testing::Test {
  protected:
    // The last test sets search paths on the shared instance; a fresh one each time keeps them
    // from carrying over.
    void SetUp() override { FileUtils::resetInstance(); }
};

TEST_F(PlistTest, ReadsEveryElementType) {
    auto v = PlistValue::parse(wrap(R"(<dict>
        <key>name</key><string>sys &amp; co</string>
        <key>count</key><integer> -42 </integer>
        <key>ratio</key><real>2.5e1</real>
        <key>on</key><true/>
        <key>off</key><false/>
        <key>when</key><date>2014-01-02T03:04:05Z</date>
        <key>blob</key><data>AAEC</data>
        <key>list</key><array><integer>1</integer><string>two</string><dict/></array>
    </dict>)"));
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->isDict());
    EXPECT_EQ(v->getString("name"), "sys & co");
    // The spaces around the number in the document are dropped before it is read.
    EXPECT_EQ(v->getInt("count"), -42);
    EXPECT_DOUBLE_EQ(v->getDouble("ratio"), 25.0);
    EXPECT_TRUE(v->getBool("on"));
    // Passing true as the default proves that the false comes from the document and not from a
    // failed read.
    EXPECT_FALSE(v->getBool("off", true));
    EXPECT_EQ((*v)["when"].type(), PlistValue::Type::Date);
    // Dates and data keep the text they were written with; the blob is not decoded into bytes.
    EXPECT_EQ(v->getString("when"), "2014-01-02T03:04:05Z");
    EXPECT_EQ(v->getString("blob"), "AAEC");
    const PlistValue& list = (*v)["list"];
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].asInt(), 1);
    EXPECT_EQ(list[1].asString(), "two");
    EXPECT_TRUE(list[2].isDict());
    // Keys keep document order.
    ASSERT_EQ(v->keys().size(), 8u);
    EXPECT_EQ(v->keys().front(), "name");
    EXPECT_EQ(v->keys().back(), "list");
}

TEST_F(PlistTest, WrongTypesAndMissingValuesReadAsDefaults) {
    auto v = PlistValue::parse(wrap("<dict><key>s</key><string>12</string><key>b</key><true/>"
                                    "<key>a</key><array/><key>big</key><real>1e300</real>"
                                    "<key>neg</key><real>-2.7</real></dict>"));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->getInt("s", 7), 7); // a numeric text is still a text
    EXPECT_EQ(v->getString("b", "d"), "d");
    EXPECT_EQ(v->getInt("missing", 3), 3);
    EXPECT_FALSE(v->getBool("s"));
    // An index past the end gives a value that reads as its default. Missing keys behave alike, so
    // the chain on the next line can go on through several absent levels without a check at each.
    EXPECT_EQ((*v)["a"][5].asInt(9), 9);
    EXPECT_EQ((*v)["missing"]["deeper"][2].asString("none"), "none");
    EXPECT_EQ((*v)[size_t{0}].asInt(4), 4); // a dict is not an array
    // Reals become whole numbers toward zero and clamp instead of overflowing.
    EXPECT_EQ(v->getInt("neg"), -2);
    // 1e300 is beyond int, int64_t and float alike, so each getter stops at the largest value of
    // its own type.
    EXPECT_EQ(v->getInt("big"), std::numeric_limits<int>::max());
    EXPECT_EQ(v->getInt64("big"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(v->getFloat("big"), std::numeric_limits<float>::max());
}

TEST_F(PlistTest, RepeatedKeyReadsTheFirst) {
    // A duplicate key doesn't make the document malformed. The two values differ so that the
    // result tells which one was taken.
    auto v = PlistValue::parse(
        wrap("<dict><key>k</key><integer>1</integer><key>k</key><integer>2</integer></dict>"));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->getInt("k"), 1);
}

TEST_F(PlistTest, AcceptsTheLooseFormsWritersProduce) {
    struct Case {
        const char* text;
        std::string_view expected;
    };
    // In turn: markup characters inside CDATA stay text, a comment splits a text without ending
    // it, a lone space is kept, the plist element may be absent, and a second root value is
    // ignored.
    const Case cases[] = {
        {"<plist><string><![CDATA[a<b]]></string></plist>", "a<b"},
        {"<plist><string>a<!-- note -->b</string></plist>", "ab"},
        {"<plist><string> </string></plist>", " "},
        {"<string>bare root</string>", "bare root"},
        {"<plist><!-- c --><string>first</string><string>second</string></plist>", "first"},
    };
    for (const Case& c : cases) {
        auto v = PlistValue::parse(c.text);
        ASSERT_TRUE(v) << c.text;
        EXPECT_EQ(v->asString(), c.expected) << c.text;
    }
    auto plus = PlistValue::parse("<plist><integer>+5</integer></plist>");
    ASSERT_TRUE(plus);
    EXPECT_EQ(plus->asInt(), 5);
}

TEST_F(PlistTest, RefusesMalformedDocuments) {
    std::string deep;
    // Counting with <= opens kMaxDepth + 1 arrays, one more than allowed; the loops at the end of
    // this test use < and land exactly on the limit.
    for (int i = 0; i <= PlistValue::kMaxDepth; ++i) deep += "<array>";
    for (int i = 0; i <= PlistValue::kMaxDepth; ++i) deep += "</array>";
    struct Case {
        const char* why;
        std::string text;
    };
    // Each row must be refused as a whole, even when the only bad value is a leaf three levels
    // down. Number texts are strict here: twenty nines exceed 64 bits and 1e999 exceeds a double,
    // so both fail. Clamping is only for a valid number read as a smaller type.
    const Case cases[] = {
        {"empty", ""},
        {"not xml", "{frames = {};}"},
        {"truncated", wrap("<dict><key>a</key><string>x</string>").substr(0, 120)},
        {"no value", "<plist></plist>"},
        {"unknown element", wrap("<dict><key>a</key><float>1</float></dict>")},
        {"key without value", wrap("<dict><key>a</key></dict>")},
        {"value without key", wrap("<dict><string>a</string></dict>")},
        {"key in array", wrap("<array><key>a</key></array>")},
        {"integer with junk", wrap("<integer>12x</integer>")},
        {"empty integer", wrap("<integer/>")},
        {"integer overflow", wrap("<integer>99999999999999999999</integer>")},
        {"real not finite", wrap("<real>nan</real>")},
        {"real overflow", wrap("<real>1e999</real>")},
        {"bad deep inside",
         wrap("<dict><key>a</key><array><dict><key>b</key><integer>q</integer></dict></array></dict>")},
        {"nested too deep", wrap(deep)},
    };
    // Printing the row's reason tells which document was wrongly accepted.
    for (const Case& c : cases) EXPECT_FALSE(PlistValue::parse(c.text)) << c.why;

    // One level less is still fine.
    std::string limit;
    for (int i = 0; i < PlistValue::kMaxDepth; ++i) limit += "<array>";
    for (int i = 0; i < PlistValue::kMaxDepth; ++i) limit += "</array>";
    EXPECT_TRUE(PlistValue::parse(wrap(limit)));
}

TEST_F(PlistTest, DoesNotExpandEntitiesFromOutside) {
    // A document must not pull in files or other entities through its DOCTYPE.
    auto v =
        PlistValue::parse("<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY x SYSTEM \"file:///etc/passwd\">"
                          "<!ENTITY y \"expanded\">]><plist><string>&x;&y;</string></plist>");
    // Both outcomes are accepted: the parser may refuse such a document, or read it without
    // putting either entity's content into the string.
    if (v) {
        EXPECT_EQ(v->asString().find("root"), std::string_view::npos);
        EXPECT_EQ(v->asString().find("expanded"), std::string_view::npos);
    }
}

TEST_F(PlistTest, ParsesAFileFoundAlongTheSearchPaths) {
    FileUtils::getInstance().setSearchPaths({std::string(QV_FIXTURES) + "/engine/assets"});
    auto sheet = PlistValue::parseFile("sys/001.plist");
    ASSERT_TRUE(sheet);
    EXPECT_EQ((*sheet)["metadata"].getInt("format"), 2);
    // A file that can't be found and a file that can't be parsed give the same empty result, so
    // the caller can't tell them apart from it.
    EXPECT_FALSE(PlistValue::parseFile("sys/missing.plist"));
    EXPECT_FALSE(PlistValue::parseFile("sys/003.png")); // exists, but is no plist
}

} // namespace
