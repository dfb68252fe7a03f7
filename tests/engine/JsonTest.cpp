// eng::Json: a document parses or fails as a whole, and every read of a missing, mistyped or
// out-of-range value answers its default.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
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

std::string nested(int depth) {
    return std::string(depth, '[') + "1" + std::string(depth, ']');
}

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
        "1e400",                          // beyond double
        "123456789012345678901234567890", // beyond 64 bits
        "-9223372036854775809",
        "\"\xff\"",         // invalid UTF-8 in a text
        "{\"\xc3\x28\":1}", // invalid UTF-8 in a key
        "\"\xed\xa0\x80\"", // UTF-8 encoded surrogate
        "\"\xe6",           // UTF-8 sequences the end cuts short
        "\"%\xf1",
        "[\"\xf0\x9f\x98",
        std::string("[1,\0 2]", 7), // NUL outside a string
        std::string("[1]\0", 4),    // NUL after the value
        std::string("{} \0 ", 5),
        "\"\\udc00\"",          // lone low surrogate
        "[\"\\ud800\"]",        // lone high surrogate
        "[\"\\ud800\\u0041\"]", // high surrogate, no low one
        "9e308",                // overflows a double
        "\"\\u12\"",            // short escape
        nested(5000),           // deeper than the parser allows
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
  "u64": 18446744073709551615, "d": 2.5, "whole": 1e3, "huge": 1e300, "tiny": -1e-400,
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
    // name        value                                        int  int64  double  intTxt int64Txt dblTxt
    // string  bool
    {"int", [](const JsonValue& r) { return r["i"]; }, 12, 12, 12, 12, 12, 12, "?", -1},
    {"negative", [](const JsonValue& r) { return r["neg"]; }, -3, -3, -3, -3, -3, -3, "?", -1},
    {"zero", [](const JsonValue& r) { return r["zero"]; }, 0, 0, 0, 0, 0, 0, "?", -1},
    {"int64 only", [](const JsonValue& r) { return r["big"]; }, -1, 3000000000, 3e9, -1, 3000000000, 3e9, "?",
     -1},
    {"int64 max", [](const JsonValue& r) { return r["i64max"]; }, -1, kI64Max, 9223372036854775807.0, -1,
     kI64Max, 9223372036854775807.0, "?", -1},
    {"uint64", [](const JsonValue& r) { return r["u64"]; }, -1, -1, 18446744073709551615.0, -1, -1,
     18446744073709551615.0, "?", -1},
    {"fraction", [](const JsonValue& r) { return r["d"]; }, -1, -1, 2.5, -1, -1, 2.5, "?", -1},
    {"whole double", [](const JsonValue& r) { return r["whole"]; }, 1000, 1000, 1000, 1000, 1000, 1000, "?",
     -1},
    {"huge double", [](const JsonValue& r) { return r["huge"]; }, -1, -1, 1e300, -1, -1, 1e300, "?", -1},
    {"below the smallest double", [](const JsonValue& r) { return r["tiny"]; }, 0, 0, 0, 0, 0, 0, "?", -1},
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
    {"text beyond int", [](const JsonValue& r) { return r["over"]; }, -1, -1, -1, -1, 3000000000, 3e9,
     "3000000000", -1},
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
    {"member of a number", [](const JsonValue& r) { return r["obj"]["inner"]["x"]["y"]; }, -1, -1, -1, -1, -1,
     -1, "?", -1},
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
    EXPECT_EQ(root.size(), 29u);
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

// Reads every element of a long array in orders a cached walk position could get wrong: across
// documents of the same shape, more arrays than positions kept, backwards, and after a re-parse
// that moves every element.
TEST(JsonTest, ElementsReadRightInAnyOrder) {
    const int arrays = 6, length = 100;
    auto text = [&](int base, bool padded) {
        std::string s = "[";
        for (int a = 0; a < arrays; ++a) {
            s += a ? ",[" : "[";
            for (int i = 0; i < length; ++i) {
                if (i) s += ',';
                if (padded) s += '[';
                s += std::to_string(base + a * length + i);
                if (padded) s += ']';
            }
            s += "]";
        }
        return s + "]";
    };
    JsonDocument a, b;
    ASSERT_TRUE(a.parse(text(0, false)));
    ASSERT_TRUE(b.parse(text(1000, false)));
    auto expectAll = [&](const std::vector<int>& order) {
        for (int i : order)
            for (int k = 0; k < arrays; ++k) {
                ASSERT_EQ(a.root()[k][i].asInt(-1), k * length + i) << k << "," << i;
                ASSERT_EQ(b.root()[k][i].asInt(-1), 1000 + k * length + i) << k << "," << i;
            }
    };
    std::vector<int> forward, backward, strided;
    for (int i = 0; i < length; ++i) {
        forward.push_back(i);
        backward.push_back(length - 1 - i);
        strided.push_back(i * 37 % length);
    }
    expectAll(forward);
    expectAll(backward);
    expectAll(strided);

    // Same arrays, but every element is now a nested array, so every position moved.
    ASSERT_TRUE(a.parse(text(0, true)));
    for (int i : forward) ASSERT_EQ(a.root()[5][i][0].asInt(-1), 5 * length + i) << i;
    EXPECT_TRUE(a.root()[5][length].isMissing());
    EXPECT_EQ(b.root()[5][length - 1].asInt(-1), 1000 + 5 * length + length - 1);
}

// A handle taken before a re-parse points at some word of the new document, maybe the second word
// of a number, whose bits then read as a type and a payload. These numbers have the bits of
// texts, arrays and objects that point far outside the buffers, backwards, or into a text's middle.
TEST(JsonTest, StaleHandlesAfterAReparseStayInBounds) {
    const std::vector<std::string> words = {
        "2449958197692203008", // text, offset far past the buffer
        "2449958197289553920", // text, offset past the buffer, empty
        "2522015791059042305", // text, offset inside the first text: a huge length
        "6557241083221245951", // array ending past the tape
        "6557241078926278658", // array ending before it starts
        "8863084092434939903", // object ending past the tape
        "8863084088139972611", // object ending before it starts
        "8863084070960103428", // object whose "key" is a number
        "7782220156096217088", // int64 whose value word is the next tag
        "7205759403792793600", // double likewise
        "8430738502437568512", // uint64 likewise
        "8358680908399640576", // true
        "7926335344172072960", // null
        "8214565720323784704", // root word
        "6701356245527298049", // closing word
    };
    // The old document's elements sit one word off the new one's, so each old handle past the
    // first lands on a number's value word.
    std::string before = "[\"a\"", after = "[";
    for (size_t i = 0; i < words.size(); ++i) {
        before += ",1";
        if (i) after += ',';
        after += words[i];
    }
    before += "]";
    after += ",\"tail\",{\"k\":[1,2]}]";
    JsonDocument doc;
    ASSERT_TRUE(doc.parse(before));
    std::vector<JsonValue> old;
    for (size_t i = 0; i < doc.root().size(); ++i) old.push_back(doc.root()[i]);
    ASSERT_TRUE(doc.parse(after));
    for (size_t i = 0; i < old.size(); ++i) {
        SCOPED_TRACE(i);
        const JsonValue& v = old[i];
        EXPECT_LE(v.asString().size(), after.size());
        EXPECT_LE(v.size(), after.size());
        for (size_t k = 0; k < v.size(); ++k) EXPECT_LE(v[k].asString().size(), after.size());
        for (const char* key : {"", "a", "k"})
            EXPECT_LE(v[key].size() + v[key].asString().size(), after.size());
        (void)v.asInt64();
        (void)v.asDouble();
        (void)v.asDoubleText();
        (void)v.asBool();
    }
    EXPECT_EQ(doc.root()[words.size()].asString(), "tail");
    EXPECT_EQ(doc.root()[words.size() + 1]["k"][1].asInt(), 2);

    // Past the end of a shorter document a handle is missing.
    JsonValue last = doc.root()[words.size() + 1]["k"][1];
    ASSERT_TRUE(doc.parse("[1]"));
    EXPECT_TRUE(last.isMissing());
    EXPECT_EQ(last.asInt(-1), -1);
}

// One document reused through sizes: its buffers shrink after a large text and a failed parse
// leaves nothing behind.
TEST(JsonTest, OneDocumentReparsedThroughSizes) {
    std::string big = "{\"pad\":\"" + std::string(3 << 20, 'x') + "\",\"n\":[";
    for (int i = 0; i < 50000; ++i) big += std::to_string(i) + ",";
    big += "-1]}";
    struct Step {
        std::string text;
        size_t size; // of "n"; 0: the parse fails
        int last;
    };
    const std::vector<Step> steps = {
        {big, 50001, -1},   {R"({"n":[7,8]})", 2, 8}, {big, 50001, -1},
        {"{\"n\":[", 0, 0}, {R"({"n":[5]})", 1, 5},   {big, 50001, -1},
    };
    JsonDocument doc;
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        const Step& step = steps[i];
        ASSERT_EQ(doc.parse(step.text), step.size > 0);
        if (step.size == 0) {
            expectAllDefaults(doc.root());
            continue;
        }
        JsonValue n = doc.root()["n"];
        ASSERT_EQ(n.size(), step.size);
        EXPECT_EQ(n[step.size - 1].asInt(), step.last);
        if (step.size > 2) {
            EXPECT_EQ(n[12345].asInt(), 12345);
        }
    }
}

// Texts that, parsed right after a longer one, once made the reader write past the end of its
// buffers: each opens more containers than it closes and ends in ']', and the longer text left a
// ']' just past its end in the reader's reused input buffer. Each must fail cleanly, whatever the
// reader kept from the text before.
TEST(JsonTest, UnbalancedTextsAfterALongerOneFailCleanly) {
    auto run = [](int open, const std::string& middle, int close) {
        return std::string(open, '[') + middle + std::string(close, ']');
    };
    const std::vector<std::string> texts = {
        run(36, "6", 24), run(54, "8", 6),  run(34, "5", 26),   run(39, "1,[[[[[[[[2,6", 9),
        run(2, "1", 1),   "{\"a\":[[[[1]]", run(900, "0", 100),
    };
    const std::string longer = std::string(1200, ' ') + "]";
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        for (size_t at : {text.size(), size_t{0}}) {
            std::string before = longer;
            if (at) before[at] = ']';
            JsonDocument first;
            EXPECT_FALSE(first.parse(before));
            JsonDocument doc;
            EXPECT_FALSE(doc.parse(text));
            expectAllDefaults(doc.root());
            ASSERT_TRUE(doc.parse(run(3, "7", 3)));
            EXPECT_EQ(doc.root()[0][0][0].asInt(), 7);
        }
    }
}

// The parsing cases of the public JSONTestSuite (tests/fixtures/engine/json_suite, MIT licence in
// its LICENSE): every y_ text parses, every n_ text fails, and an i_ text may do either but reads
// like any other.
TEST(JsonTest, ParsingSuiteAcceptsTheValidAndRefusesTheInvalid) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(QV_FIXTURES) / "engine" / "json_suite";
    ASSERT_TRUE(fs::exists(folder / "LICENSE"));
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".json") files.push_back(e.path());
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        JsonDocument doc;
        const bool parsed = doc.parse(text.str());
        if (name[0] == 'y') {
            EXPECT_TRUE(parsed);
        } else if (name[0] == 'n') {
            EXPECT_FALSE(parsed);
        }
        if (!parsed) expectAllDefaults(doc.root());
        JsonValue v = doc.root();
        for (int depth = 0; depth < 2000 && (v.isArray() || v.isObject()); ++depth)
            v = v.isArray() ? v[0] : v[""];
        (void)v.asString();
        (void)v.asDouble();
    }
}

} // namespace
