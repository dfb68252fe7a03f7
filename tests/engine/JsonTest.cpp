// eng::Json: a document parses or fails as a whole, and every read of a missing, mistyped or
// out-of-range value answers its default.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "eng/Json.h"

namespace {

using eng::JsonDocument;
using eng::JsonValue;

// Reads that must all give their default on a value that is not there.
void expectAllDefaults(const JsonValue& v) {
    EXPECT_TRUE(v.isMissing());
    EXPECT_TRUE(v.isNull());
    EXPECT_FALSE(v.isObject() || v.isArray() || v.isString() || v.isNumber() || v.isBool());
    EXPECT_EQ(v.size(), 0u);
    EXPECT_EQ(v.asInt(-7), -7);
    EXPECT_EQ(v.asInt64(-7), -7);
    EXPECT_EQ(v.asDouble(-7.5), -7.5);
    EXPECT_TRUE(v.asBool(true));
    EXPECT_EQ(v.asString("def"), "def");
    EXPECT_EQ(v.asIntText(-7), -7);
    EXPECT_EQ(v.asDoubleText(-7.5), -7.5);
    EXPECT_TRUE(v["a"].isMissing());
    EXPECT_TRUE(v[0].isMissing());
    EXPECT_FALSE(v.has("a"));
    EXPECT_TRUE(v.getObject("a").isMissing());
    EXPECT_TRUE(v.getArray("a").isMissing());
}

std::string nested(int depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); }

TEST(JsonTest, MalformedTextFailsAndReadsAsDefaults) {
    const std::vector<std::string> bad = {
        "",
        "   ",
        "{",
        "[1,2",
        "{\"a\":}",
        "{\"a\":1,}",
        "[1,]",
        "{a:1}",
        "nul",
        "tru",
        "\"open",
        "{\"a\":1} trailing",
        "01",
        "1e400",                           // beyond double
        "123456789012345678901234567890", // beyond 64 bits
        "-9223372036854775809",
        "\"\xff\"",                        // invalid UTF-8 in a text
        "{\"\xc3\x28\":1}",                // invalid UTF-8 in a key
        "\"\xed\xa0\x80\"",                // UTF-8 encoded surrogate
        std::string("[1,\0 2]", 7),       // NUL outside a string
        "\"\\u12\"",                       // short escape
        nested(5000),                      // deeper than the parser allows
    };
    for (const std::string& text : bad) {
        SCOPED_TRACE(testing::PrintToString(text.substr(0, 40)));
        JsonDocument doc;
        EXPECT_FALSE(doc.parse(text));
        EXPECT_FALSE(doc.ok());
        expectAllDefaults(doc.root());
    }
}

TEST(JsonTest, EveryTruncationOfAReplyFails) {
    const std::string reply =
        R"({"sys":{"code":0,"msg":"ok"},"list":[{"id":1,"name":"\u00e9a"},{"id":"2","v":[true,null,2.5]}]})";
    JsonDocument doc;
    ASSERT_TRUE(doc.parse(reply));
    for (size_t n = 0; n < reply.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(doc.parse(std::string_view(reply).substr(0, n)));
        expectAllDefaults(doc.root());
    }
}

// One document, every kind of read on every kind of value.
const char* const kDoc = R"({
  "i": 12, "neg": -3, "zero": 0, "big": 3000000000, "i64max": 9223372036854775807,
  "u64": 18446744073709551615, "d": 2.5, "whole": 1e3, "huge": 1e300,
  "t": true, "f": false, "n": null,
  "s": "abc", "num": "12", "negnum": "-3", "bad": "12a", "empty": "", "space": " 12", "plus": "+12",
  "over": "3000000000", "frac": "1.5", "inf": "inf", "esc": "\u00e9\n", "nul": "a\u0000b",
  "arr": [1, "2", [3]], "obj": {"inner": {"x": 5}}, "dup": 1, "dup": 2
})";

struct ReadCase {
    const char* name;
    JsonValue (*get)(const JsonValue& root);
    int asInt;
    int64_t asInt64;
    double asDouble;
    int asIntText;
    int64_t asInt64Text;
    double asDoubleText;
    const char* asString;
    int asBool; // -1: the default
};

constexpr int64_t kI64Max = std::numeric_limits<int64_t>::max();

const ReadCase kReads[] = {
    // name        value                                        int  int64  double  intTxt int64Txt dblTxt  string  bool
    {"int", [](const JsonValue& r) { return r["i"]; }, 12, 12, 12, 12, 12, 12, "?", -1},
    {"negative", [](const JsonValue& r) { return r["neg"]; }, -3, -3, -3, -3, -3, -3, "?", -1},
    {"zero", [](const JsonValue& r) { return r["zero"]; }, 0, 0, 0, 0, 0, 0, "?", -1},
    {"int64 only", [](const JsonValue& r) { return r["big"]; }, -1, 3000000000, 3e9, -1, 3000000000, 3e9, "?", -1},
    {"int64 max", [](const JsonValue& r) { return r["i64max"]; }, -1, kI64Max, 9223372036854775807.0, -1, kI64Max,
     9223372036854775807.0, "?", -1},
    {"uint64", [](const JsonValue& r) { return r["u64"]; }, -1, -1, 18446744073709551615.0, -1, -1,
     18446744073709551615.0, "?", -1},
    {"fraction", [](const JsonValue& r) { return r["d"]; }, -1, -1, 2.5, -1, -1, 2.5, "?", -1},
    {"whole double", [](const JsonValue& r) { return r["whole"]; }, 1000, 1000, 1000, 1000, 1000, 1000, "?", -1},
    {"huge double", [](const JsonValue& r) { return r["huge"]; }, -1, -1, 1e300, -1, -1, 1e300, "?", -1},
    {"true", [](const JsonValue& r) { return r["t"]; }, -1, -1, -1, -1, -1, -1, "?", 1},
    {"false", [](const JsonValue& r) { return r["f"]; }, -1, -1, -1, -1, -1, -1, "?", 0},
    {"null", [](const JsonValue& r) { return r["n"]; }, -1, -1, -1, -1, -1, -1, "?", -1},
    {"text", [](const JsonValue& r) { return r["s"]; }, -1, -1, -1, -1, -1, -1, "abc", -1},
    {"numeric text", [](const JsonValue& r) { return r["num"]; }, -1, -1, -1, 12, 12, 12, "12", -1},
    {"negative text", [](const JsonValue& r) { return r["negnum"]; }, -1, -1, -1, -3, -3, -3, "-3", -1},
    {"text with junk", [](const JsonValue& r) { return r["bad"]; }, -1, -1, -1, -1, -1, -1, "12a", -1},
    {"empty text", [](const JsonValue& r) { return r["empty"]; }, -1, -1, -1, -1, -1, -1, "", -1},
    {"leading space", [](const JsonValue& r) { return r["space"]; }, -1, -1, -1, -1, -1, -1, " 12", -1},
    {"plus sign", [](const JsonValue& r) { return r["plus"]; }, -1, -1, -1, -1, -1, -1, "+12", -1},
    {"text beyond int", [](const JsonValue& r) { return r["over"]; }, -1, -1, -1, -1, 3000000000, 3e9, "3000000000",
     -1},
    {"fraction text", [](const JsonValue& r) { return r["frac"]; }, -1, -1, -1, -1, -1, 1.5, "1.5", -1},
    {"infinity text", [](const JsonValue& r) { return r["inf"]; }, -1, -1, -1, -1, -1, -1, "inf", -1},
    {"escapes", [](const JsonValue& r) { return r["esc"]; }, -1, -1, -1, -1, -1, -1, "\xc3\xa9\n", -1},
    {"missing key", [](const JsonValue& r) { return r["nope"]; }, -1, -1, -1, -1, -1, -1, "?", -1},
    {"array as scalar", [](const JsonValue& r) { return r["arr"]; }, -1, -1, -1, -1, -1, -1, "?", -1},
    {"object as scalar", [](const JsonValue& r) { return r["obj"]; }, -1, -1, -1, -1, -1, -1, "?", -1},
    {"element", [](const JsonValue& r) { return r["arr"][0]; }, 1, 1, 1, 1, 1, 1, "?", -1},
    {"text element", [](const JsonValue& r) { return r["arr"].at(1); }, -1, -1, -1, 2, 2, 2, "2", -1},
    {"nested element", [](const JsonValue& r) { return r["arr"][2][0]; }, 3, 3, 3, 3, 3, 3, "?", -1},
    {"past the end", [](const JsonValue& r) { return r["arr"][3]; }, -1, -1, -1, -1, -1, -1, "?", -1},
    {"huge index", [](const JsonValue& r) { return r["arr"][SIZE_MAX]; }, -1, -1, -1, -1, -1, -1, "?", -1},
    {"key of an array", [](const JsonValue& r) { return r["arr"]["0"]; }, -1, -1, -1, -1, -1, -1, "?", -1},
    {"nested member", [](const JsonValue& r) { return r["obj"]["inner"]["x"]; }, 5, 5, 5, 5, 5, 5, "?", -1},
    {"member of a number", [](const JsonValue& r) { return r["obj"]["inner"]["x"]["y"]; }, -1, -1, -1, -1, -1, -1,
     "?", -1},
    {"index of an object", [](const JsonValue& r) { return r["obj"][0]; }, -1, -1, -1, -1, -1, -1, "?", -1},
    {"member of a text", [](const JsonValue& r) { return r["s"]["s"]; }, -1, -1, -1, -1, -1, -1, "?", -1},
    {"index of the root", [](const JsonValue& r) { return r[0]; }, -1, -1, -1, -1, -1, -1, "?", -1},
    {"repeated key: first", [](const JsonValue& r) { return r["dup"]; }, 1, 1, 1, 1, 1, 1, "?", -1},
};

TEST(JsonTest, ReadsAnswerTheValueOrTheDefault) {
    JsonDocument doc;
    ASSERT_TRUE(doc.parse(kDoc));
    for (const ReadCase& c : kReads) {
        SCOPED_TRACE(c.name);
        JsonValue v = c.get(doc.root());
        EXPECT_EQ(v.asInt(-1), c.asInt);
        EXPECT_EQ(v.asInt64(-1), c.asInt64);
        EXPECT_EQ(v.asDouble(-1), c.asDouble);
        EXPECT_EQ(v.asIntText(-1), c.asIntText);
        EXPECT_EQ(v.asInt64Text(-1), c.asInt64Text);
        EXPECT_EQ(v.asDoubleText(-1), c.asDoubleText);
        EXPECT_EQ(v.asString("?"), c.asString);
        EXPECT_EQ(v.asStringView("?"), c.asString);
        if (c.asBool < 0) {
            EXPECT_TRUE(v.asBool(true));
            EXPECT_FALSE(v.asBool(false));
        } else {
            EXPECT_EQ(v.asBool(!c.asBool), c.asBool == 1);
        }
    }
}

TEST(JsonTest, MemberReadsAndShapes) {
    JsonDocument doc;
    ASSERT_TRUE(doc.parse(kDoc));
    JsonValue root = doc.root();
    EXPECT_EQ(root.getInt("i", -1), 12);
    EXPECT_EQ(root.getInt("big", -1), -1);
    EXPECT_EQ(root.getInt64("big", -1), 3000000000);
    EXPECT_EQ(root.getIntText("num", -1), 12);
    EXPECT_EQ(root.getInt64Text("over", -1), 3000000000);
    EXPECT_EQ(root.getDouble("d", -1), 2.5);
    EXPECT_TRUE(root.getBool("t", false));
    EXPECT_EQ(root.getString("s", "?"), "abc");
    EXPECT_EQ(root.getString("i", "?"), "?");
    // A text with a NUL inside keeps its whole length.
    EXPECT_EQ(root.getString("nul"), std::string("a\0b", 3));

    EXPECT_TRUE(root.isObject());
    EXPECT_EQ(root.size(), 28u);
    EXPECT_EQ(root["arr"].size(), 3u);
    EXPECT_EQ(root["s"].size(), 0u);
    EXPECT_EQ(root.getArray("arr").size(), 3u);
    EXPECT_TRUE(root.getArray("obj").isMissing());
    EXPECT_TRUE(root.getObject("arr").isMissing());
    EXPECT_EQ(root.getObject("obj").getObject("inner").getInt("x"), 5);

    // null is present but null; a missing key is both missing and null.
    EXPECT_TRUE(root.has("n"));
    EXPECT_TRUE(root["n"].isNull());
    EXPECT_FALSE(root["n"].isMissing());
    EXPECT_FALSE(root.has("nope"));
    EXPECT_TRUE(root["nope"].isMissing());
    EXPECT_TRUE(root["d"].isNumber());
    EXPECT_TRUE(root["num"].isString());
    EXPECT_FALSE(root["num"].isNumber());
}

TEST(JsonTest, ScalarAndEmptyRoots) {
    JsonDocument doc;
    ASSERT_TRUE(doc.parse("42"));
    EXPECT_EQ(doc.root().asInt(), 42);
    EXPECT_TRUE(doc.root()["a"].isMissing());
    ASSERT_TRUE(doc.parse("  {}  "));
    EXPECT_TRUE(doc.root().isObject());
    EXPECT_EQ(doc.root().size(), 0u);
    ASSERT_TRUE(doc.parse("[]"));
    EXPECT_TRUE(doc.root()[0].isMissing());
    ASSERT_TRUE(doc.parse("null"));
    EXPECT_TRUE(doc.root().isNull());
    EXPECT_FALSE(doc.root().isMissing());
}

TEST(JsonTest, DeepNestingWithinTheLimitReads) {
    const int depth = 1000;
    JsonDocument doc;
    ASSERT_TRUE(doc.parse(nested(depth)));
    JsonValue v = doc.root();
    for (int i = 0; i < depth; ++i) v = v[0];
    EXPECT_EQ(v.asInt(), 1);
    EXPECT_TRUE(v[0].isMissing());
}

TEST(JsonTest, LargeDocumentReadsAndSmallOnesStillParseAfterIt) {
    std::string big = "[";
    for (int i = 0; i < 200000; ++i) big += std::to_string(i) + ",";
    big += "\"end\"]";
    ASSERT_GT(big.size(), 1u << 20);
    JsonDocument doc;
    ASSERT_TRUE(doc.parse(big));
    EXPECT_EQ(doc.root().size(), 200001u);
    EXPECT_EQ(doc.root()[123456].asInt(), 123456);
    EXPECT_EQ(doc.root()[200000].asString(), "end");
    JsonDocument small;
    ASSERT_TRUE(small.parse(R"({"a":1})"));
    EXPECT_EQ(small.root().getInt("a"), 1);
    EXPECT_EQ(doc.root()[7].asInt(), 7);
}

TEST(JsonTest, HandlesSurviveAMoveAndGoQuietAfterAFailedParse) {
    JsonDocument doc;
    ASSERT_TRUE(doc.parse(R"({"a":[10,20]})"));
    JsonValue v = doc.root()["a"][1];
    JsonDocument moved = std::move(doc);
    EXPECT_EQ(v.asInt(), 20);
    EXPECT_EQ(moved.root()["a"][0].asInt(), 10);
    EXPECT_TRUE(doc.root().isMissing()); // NOLINT(bugprone-use-after-move): a moved-from document is empty

    // A failed parse empties the document; a handle taken before reads its default.
    EXPECT_FALSE(moved.parse("{"));
    EXPECT_EQ(v.asInt(-1), -1);
    EXPECT_TRUE(moved.root().isMissing());

    JsonValue none;
    expectAllDefaults(none);
    JsonDocument fresh;
    expectAllDefaults(fresh.root());
}

} // namespace
