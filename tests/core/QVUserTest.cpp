// How the user record reads money.
#include "core/QVUser.h"

#include <gtest/gtest.h>

#include "eng/Json.h"

namespace {

TEST(QVUserTest, MoneyReadAsNumberOrText) {
    struct Case {
        const char* m; // the JSON value of "m"
        double want;
    };
    const Case cases[] = {
        {"12345", 12345},
        {"3000000000", 3000000000.0}, // beyond 32 bits, kept
        {"123456789012", 123456789012.0},
        {"12.9", 12}, // whole qv
        {"-40", -40},
        {R"("12345678901")", 12345678901.0}, // eleven digits, exact
        {R"(" 42abc")", 42},                 // the leading number of a text
        {R"("7.5")", 7.5},
        {R"("abc")", 0},
        {R"("")", 0},
        {R"("1e999")", 0},
        {R"("nan")", 0},
        {"true", 0},
        {"null", 0},
        {"[1]", 0},
        {R"({"v":1})", 0},
    };
    for (const Case& c : cases) {
        eng::JsonDocument doc;
        ASSERT_TRUE(doc.parse(std::string(R"({"m":)") + c.m + "}")) << c.m;
        EXPECT_EQ(QVUser::readMoney(doc.root()["m"]), c.want) << c.m;
    }
    EXPECT_EQ(QVUser::readMoney(eng::JsonValue()), 0);
}

} // namespace
