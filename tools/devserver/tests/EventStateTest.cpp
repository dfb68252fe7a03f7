// The announced event rewrites exactly two numbers of a reply: the system block's "ve" and the
// user record's "g"; every other value, and a reply without those blocks, stays as it is.
#include "EventState.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* reply;
    const char* expected;
};

TEST(EventStateTest, SetsTheEventKindAndTheGrade) {
    qvdev::EventState event;
    event.set(qvdev::EventState::kAdventure, 2);
    const Case cases[] = {
        {R"({"sys": {"m": 0, "ve": 0, "va": 45}, "ret": "OK", "usr": {"x": 5, "g": 1, "m": 3000}})",
         R"({"sys": {"m": 0, "ve": 3, "va": 45}, "ret": "OK", "usr": {"x": 5, "g": 2, "m": 3000}})"},
        {R"({"sys": {"ve": 0}, "lst": [{"g": 1}]})", R"({"sys": {"ve": 3}, "lst": [{"g": 1}]})"},
        {R"({"sys": {"m": 1}, "usr": {"x": 1}, "ve": 0, "g": 1})",
         R"({"sys": {"m": 1}, "usr": {"x": 1}, "ve": 0, "g": 1})"},
        {R"({"ret": "OK"})", R"({"ret": "OK"})"},
        {"", ""},
        {R"({"sys": {"ve": "x"}, "usr": {"g": -4}})", R"({"sys": {"ve": "x"}, "usr": {"g": 2}})"},
    };
    for (const Case& c : cases) {
        std::string reply = c.reply;
        event.apply(reply);
        EXPECT_EQ(reply, c.expected) << c.reply;
    }
}

TEST(EventStateTest, WithoutAnEventTheFixturesStayAsTheyAre) {
    qvdev::EventState event;
    std::string reply = R"({"sys": {"ve": 0}, "usr": {"g": 1}})";
    event.apply(reply);
    EXPECT_EQ(reply, R"({"sys": {"ve": 0}, "usr": {"g": 1}})");
}

} // namespace
