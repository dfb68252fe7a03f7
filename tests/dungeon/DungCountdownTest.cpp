// The exploration wait's clock: 60 ticks count down, the 61st asks the server without counting;
// a busy hub delays an ask without losing the count; at 0 the result is asked. The countdown text
// allocates nothing.
#include "dungeon/DungCountdown.h"

#include <gtest/gtest.h>

#include <string>

#include "eng/testing/AllocationCounter.h"

namespace {

using Tick = DungCountdown::Tick;

TEST(DungCountdownTest, SixtyTicksCountDownAndTheSixtyFirstAsks) {
    DungCountdown c;
    c.setRemaining(1000);
    for (int k = 0; k < 60; ++k) ASSERT_EQ(c.tick(false), Tick::Counted) << k;
    EXPECT_EQ(c.remaining(), 940);
    EXPECT_EQ(c.tick(false), Tick::AskMinute);
    EXPECT_EQ(c.remaining(), 940); // the asking tick does not count
    EXPECT_EQ(c.minuteCounter(), 0);
    for (int k = 0; k < 60; ++k) ASSERT_EQ(c.tick(false), Tick::Counted);
    EXPECT_EQ(c.tick(false), Tick::AskMinute);
    EXPECT_EQ(c.remaining(), 880);
}

TEST(DungCountdownTest, ABusyHubDelaysTheAskWithoutLosingTheCount) {
    DungCountdown c;
    c.setRemaining(100);
    for (int k = 0; k < 60; ++k) c.tick(true); // counting ignores the busy flag
    EXPECT_EQ(c.remaining(), 40);
    EXPECT_EQ(c.tick(true), Tick::Waiting);
    EXPECT_EQ(c.tick(true), Tick::Waiting);
    EXPECT_EQ(c.remaining(), 40);
    EXPECT_EQ(c.tick(false), Tick::AskMinute);
}

TEST(DungCountdownTest, ZeroAsksForTheResultOnTheFirstFreeTick) {
    DungCountdown c;
    c.setRemaining(2);
    EXPECT_EQ(c.tick(false), Tick::Counted);
    EXPECT_EQ(c.tick(false), Tick::Counted);
    EXPECT_EQ(c.remaining(), 0);
    EXPECT_EQ(c.tick(true), Tick::Waiting);
    EXPECT_EQ(c.remaining(), 0);
    EXPECT_EQ(c.tick(false), Tick::AskResult);
    c.setRemaining(-1); // a dungeon with no time left
    EXPECT_EQ(c.tick(false), Tick::AskResult);
    EXPECT_EQ(c.remaining(), 0);
}

TEST(DungCountdownTest, TextTable) {
    const struct {
        int seconds;
        const char* text;
    } cases[] = {
        {90, "あと 2分で探索終了"},    {61, "あと 1分で探索終了"},     {60, "あと 60秒で探索終了"},
        {1, "あと 1秒で探索終了"},     {0, "あと 0秒で探索終了"},      {-1, "あと 0秒で探索終了"},
        {3600, "あと 60分で探索終了"}, {7200, "あと 120分で探索終了"}, // no hours on this screen
    };
    DungCountdown c;
    for (const auto& k : cases) EXPECT_EQ(std::string(c.text(k.seconds)), k.text) << k.seconds;
}

TEST(DungCountdownTest, TextAllocatesNothing) {
    DungCountdown c;
    eng::test::AllocationScope scope;
    size_t total = 0;
    for (int s = 0; s < 5000; s += 7) total += c.text(s).size();
    EXPECT_EQ(scope.count(), 0);
    EXPECT_GT(total, 0u);
}

} // namespace
