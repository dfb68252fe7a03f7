// The raid room: its poll every 10 seconds and the restart while the hub is busy, replies without
// a room, and the battle's intro timings and title sets.
#include "raid/EnemyEntry.h"

#include <gtest/gtest.h>

#include "RaidTestKit.h"
#include "raid/EnemyBIntro.h"
#include "raid/MobBoard.h"

namespace {

using namespace raidtest;

// An open room of four places that the player owns, with the beast in it.
std::string roomBody(const std::string& ret, bool withRoom = true) {
    std::string body = "\"ret\":\"" + ret + "\"," + coinFields(5);
    if (withRoom)
        body += ",\"rom\":{\"x\":77,\"s\":1,\"pm\":4,\"ow\":1,\"en\":\"ゴブリン\",\"ex\":0},"
                "\"act\":[{\"x\":1,\"ow\":1,\"mi\":0,\"ml\":5},{\"x\":0},{\"x\":0},{\"x\":0}]";
    return okBody(body);
}

class EnemyEntryTest : public ::testing::Test, protected RaidFixture {
  protected:
    void SetUp() override {
        for (const char* p : {"emy/100.png", "emy/101.png", "emy/102.png", "emy/103.png"}) addPicture(p, 140, 200);
        start();
        QVDM::sharedDM()->mob->s = 2;
    }
    EnemyEntry* openRoom() {
        eng::Ptr<EnemyEntry> room = EnemyEntry::create();
        hub->changeLayerL(room.get());
        h.advance(0.5f);
        EXPECT_TRUE(answer("/enemy/entry", roomBody("ENTRY_OK")));
        return room.get();
    }
};

TEST_F(EnemyEntryTest, AnOwnedOpenRoomPollsEveryTenSeconds) {
    EnemyEntry* room = openRoom();
    ASSERT_EQ(room->acts().size(), 4u);
    h.advance(9.8f);
    EXPECT_EQ(pending("/enemy/entry"), nullptr);
    h.advance(0.4f);
    ASSERT_NE(pending("/enemy/entry"), nullptr);
    // The answer restarts the count: the next poll is ten seconds later again.
    ASSERT_TRUE(answer("/enemy/entry", roomBody("ENTRY_OK")));
    h.advance(9.5f);
    EXPECT_EQ(pending("/enemy/entry"), nullptr);
    h.advance(0.8f);
    EXPECT_NE(pending("/enemy/entry"), nullptr);
}

TEST_F(EnemyEntryTest, APollDueWhileTheHubIsBusyWaitsTenSecondsMore) {
    openRoom();
    h.advance(9.5f);
    hub->setBusy(true);
    h.advance(1.0f);
    EXPECT_EQ(pending("/enemy/entry"), nullptr);
    hub->setBusy(false);
    h.advance(9.2f);
    EXPECT_EQ(pending("/enemy/entry"), nullptr);
    h.advance(1.0f);
    EXPECT_NE(pending("/enemy/entry"), nullptr);
}

TEST_F(EnemyEntryTest, ARoomReplyWithoutARoomKeepsTheRoomHeld) {
    EnemyEntry* room = openRoom();
    ASSERT_NE(room->room(), nullptr);
    h.advance(10.2f);
    ASSERT_TRUE(answer("/enemy/entry", roomBody("ENTRY_OK", false)));
    EXPECT_NE(room->room(), nullptr);
    EXPECT_EQ(room->room()->x, 77);
    EXPECT_FALSE(dialogs(hub).empty()); // the data-mismatch message
}

TEST_F(EnemyEntryTest, PlacesBeyondTheBoardsAreNeverReached) {
    EnemyEntry* room = openRoom();
    EXPECT_EQ(room->actAt(4), nullptr);
    EXPECT_EQ(room->actAt(-1), nullptr);
    int boards = 0;
    for (eng::Node* child : room->content()->getChildren()) boards += dynamic_cast<MobBoard*>(child) != nullptr;
    EXPECT_EQ(boards, 4);
}

TEST(EnemyBIntroTest, FinishDelaysAndTitleSets) {
    const std::pair<int, float> delays[] = {{1, 5.0f}, {2, 5.0f}, {4, 5.6f}};
    for (const auto& [n, seconds] : delays) EXPECT_NEAR(EnemyBIntro::finishDelay(n), seconds, 1e-4) << n;
    struct Case {
        long long random;
        bool war;
        int first, second;
    };
    const Case cases[] = {
        {0, false, 111, 112},          {21474835, false, 111, 112}, // below one in a hundred
        {21474837, false, 101, 102},   {2147483647, false, 101, 102},
        {1000000000, true, 105, 106},  {0, true, 111, 112},
    };
    for (const Case& c : cases) {
        const EnemyBIntro::Titles t = EnemyBIntro::titlesFor(c.random, c.war);
        EXPECT_EQ(t.ids[0], c.first) << c.random;
        EXPECT_EQ(t.ids[1], c.second) << c.random;
    }
}

} // namespace
