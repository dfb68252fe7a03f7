// The guild dungeons, which nothing opens: a beast away is sent to the hub's dungeon button, the
// list, the departure's form with the guild's id, and its two replies.
#include "guild/GuildDung.h"

#include <gtest/gtest.h>

#include "GuildTestKit.h"
#include "dungeon/DungWait.h"

namespace {

using namespace guildtest;

class GuildDungTest : public ::testing::Test, protected GuildFixture {
  protected:
    // The beast's state must be set before the screen is created and shown: 1 leads straight to
    // the waiting screen, 0 lets the list be requested.
    GuildDung* openDung(int state) {
        openGuild(5);
        hubtest::setBeastState(state);
        dung = show(GuildDung::create());
        return dung;
    }
    GuildDung* dung = nullptr;
};

TEST_F(GuildDungTest, ABeastAwayGoesThroughTheDungeonButton) {
    openDung(1);
    EXPECT_FALSE(pending("/guildex/dung"));
    h.advance(0.5f);
    EXPECT_TRUE(dynamic_cast<DungWait*>(hub->getLayer()));
}

TEST_F(GuildDungTest, DepartureAndItsReplies) {
    // Both rounds send the same body and differ only in "ret", so the result code alone decides
    // between the waiting screen and the refusal.
    for (const char* ret : {"GO_OK", "GO_NG"}) {
        SCOPED_TRACE(ret);
        openDung(0);
        ASSERT_TRUE(
            answer("/guildex/dung",
                   okBody(R"("ret":"DUNG_OK","lst":[{"x":3,"n":"洞窟","un":"あお","m":30,"t":3600}])")));
        // "m" is already in minutes, while "t" is in seconds: 3600 / 60 gives the 60 minutes left.
        EXPECT_TRUE(h.hasText("30分"));
        EXPECT_TRUE(h.hasText("開放残り 60分"));
        tapRow(tableOf(dung), 0);
        EXPECT_EQ(lastMessage(), "\n「洞窟」\nに出発しますか？\n\n▼ 開放主 ▼\nあお");
        ASSERT_TRUE(confirm());
        // "i" is the "x" of the tapped dungeon, 3, and "g" is the id of the guild that opened it,
        // 77.
        EXPECT_NE(form("/dung/go").find("&token=tok&i=3&g=77"), std::string::npos);
        ASSERT_TRUE(
            answer("/dung/go",
                   okBody(std::string("\"ret\":\"") + ret +
                          R"(","mob":{"x":1,"s":1},"dun":{"x":3,"n":"洞窟","m":30,"wait":1800},"dog":[])")));
        h.advance(0.5f);
        if (std::string(ret) == "GO_OK") {
            ASSERT_TRUE(dynamic_cast<DungWait*>(hub->getLayer()));
            // The beast's record is replaced from the reply's "mob" too: it was 0 when the screen
            // opened and is 1 now.
            EXPECT_EQ(QVDM::sharedDM()->mob->s, 1);
            // Built from the reply's dungeon: its 30 minutes' countdown shows.
            EXPECT_TRUE(h.hasText("あと 30分で探索終了"));
        } else {
            EXPECT_EQ(lastMessage(), GuildDung::kMsgClosed);
        }
    }
}

TEST_F(GuildDungTest, NoOpenDungeonsShowTheirLine) {
    openDung(0);
    // The reply has no "lst" at all, which must count as an empty list.
    ASSERT_TRUE(answer("/guildex/dung", okBody(R"("ret":"DUNG_OK")")));
    EXPECT_TRUE(h.hasText(GuildDung::kMsgEmpty));
}

} // namespace
