// The raid room: its poll every 10 seconds and the restart while the hub is busy, replies without
// a room, and the battle's intro timings and title sets.
#include "raid/EnemyEntry.h"

#include <gtest/gtest.h>

#include "RaidTestKit.h"
#include "raid/EnemyBIntro.h"
#include "raid/EnemyBattle.h"
#include "raid/EnemyResult.h"
#include "raid/EnemyLayer.h"
#include "core/QVSM.h"
#include "eng/UserDefault.h"
#include "hub/Navigator.h"
#include "support/MomentTestKit.h"
#include "support/ReplyTestKit.h"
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
        for (const char* p : {"emy/100.png", "emy/101.png", "emy/102.png", "emy/103.png", "sys/300.png"})
            addPicture(p, 140, 200);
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

TEST_F(EnemyEntryTest, TheAnswersToAVisitorsRequests) {
    // A visitor whose beast is at home: the room's check, then a join through the join button.
    struct Case {
        const char* ret;
        bool toLobby;        // the room leaves for the raid lobby
        const char* message; // a part of the dialog's text; "" none
    };
    const Case cases[] = {
        {"CHECK_NG", true, "部屋が見つかりません"},
        {"JOIN_NG", false, "閉め切られた"}, // the lobby comes with the dialog's OK
        {"JOIN_NG2", false, "パスワードが間違っています"},
        {"JOIN_BK_NG", false, "討伐に参加できませんでした"},
        {"JOIN_OK", false, "討伐の参加に成功しました"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ret);
        start();
        QVDM::sharedDM()->mob->s = 0;
        eng::Ptr<EnemyEntry> room = EnemyEntry::create(77);
        hub->changeLayerL(room.get());
        h.advance(0.5f);
        const std::string ret = c.ret;
        if (ret == "CHECK_NG") {
            ASSERT_TRUE(answer("/enemy/check", okBody("\"ret\":\"CHECK_NG\"")));
        } else {
            ASSERT_TRUE(answer("/enemy/check", roomBody("CHECK_OK")));
            room->checkJoinC();
            for (AlertView* d : dialogs(hub)) d->removeFromParent();
            for (eng::Node* child : std::vector<eng::Node*>(hub->getChildren()))
                if (child->kindName() == std::string("EcoinView")) child->removeFromParent();
            room->goJoin();
            const std::string body = ret == "JOIN_OK" ? roomBody("JOIN_OK") + "" : okBody("\"ret\":\"" + ret + "\"");
            ASSERT_TRUE(answer("/enemy/join", body));
        }
        h.advance(0.5f);
        EXPECT_EQ(dynamic_cast<EnemyLayer*>(hub->getLayer()) != nullptr, c.toLobby);
        bool shown = false;
        for (AlertView* d : dialogs(hub)) shown = shown || d->message().find(c.message) != std::string::npos;
        EXPECT_TRUE(shown);
        for (AlertView* d : dialogs(hub)) d->removeFromParent();
    }
}

TEST_F(EnemyEntryTest, AStartFromWhichNoBattleCanBeBuiltLeavesTheHubUsable) {
    EnemyEntry* room = openRoom();
    room->waitGo();
    EXPECT_TRUE(hub->isBusy());
    h.advance(1.5f);
    ASSERT_NE(pending("/enemy/go"), nullptr);
    ASSERT_TRUE(answer("/enemy/go", okBody("\"ret\":\"GO_OK\",\"rom\":{\"x\":77},\"act\":[{\"x\":1}],\"bact\":[]")));
    EXPECT_FALSE(hub->isBusy());
    EXPECT_FALSE(dialogs(hub).empty());
    for (eng::Node* child : hub->getChildren()) EXPECT_STRNE(child->kindName(), "ClippingNode");
}

TEST_F(EnemyEntryTest, ALateReplyTouchesNothing) {
    eng::Ptr<EnemyEntry> room;
    replytest::expectNothingAfterLeaving(h, {.path = "/enemy/entry",
                                             .body = roomBody("ENTRY_OK"),
                                             .send = [&] {
                                                 start();
                                                 QVDM::sharedDM()->mob->s = 2;
                                                 room = EnemyEntry::create();
                                                 hub->changeLayerL(room.get());
                                                 h.advance(0.5f);
                                             },
                                             .leave = [&] {
                                                 Navigator::open(ScreenId::EnemyMain, {}, {.whileBusy = true});
                                                 h.advance(0.5f);
                                                 room = nullptr;
                                             },
                                             .check = [&] { EXPECT_TRUE(dialogs(hub).empty()); }});
}

TEST_F(EnemyEntryTest, TheBattleGoesThroughTheIntroToTheResult) {
    const std::string go = "{\"ret\":\"GO_OK\",\"rom\":{\"x\":77,\"s\":3,\"en\":\"ゴブリン\"},"
                           "\"act\":[{\"x\":1,\"mi\":0},{\"x\":2,\"mi\":0}],\"bact\":[{\"p\":1},{\"p\":2}]}";
    eng::JsonDocument doc;
    ASSERT_TRUE(doc.parse(go));
    for (const char* missing : {"rom", "act", "bact"}) {
        std::string cut = go;
        cut.replace(cut.find(std::string("\"") + missing + "\""), 1, "\"_");
        eng::JsonDocument bad;
        ASSERT_TRUE(bad.parse(cut));
        EXPECT_EQ(EnemyBattle::scene(bad.root()), nullptr) << missing;
    }
    eng::Ptr<eng::Scene> scene = EnemyBattle::scene(doc.root());
    ASSERT_NE(scene, nullptr);
    h.run(scene);
    auto* battle = dynamic_cast<EnemyBattle*>(scene->getChildren().front());
    ASSERT_NE(battle, nullptr);
    h.advance(4.9f);
    EXPECT_NE(battle->getChildByTag(EnemyBattle::kCoverTag), nullptr);
    h.advance(0.7f); // two participants: the playback starts at 5.0 s and lifts the black cover
    EXPECT_EQ(battle->getChildByTag(EnemyBattle::kCoverTag), nullptr);
    EXPECT_FALSE(battle->isResultShown());
    // The room had no hit points: the first hit (at 9.2 s) defeats it, and the result opens 1.2 s later.
    h.advance(4.85f);
    EXPECT_TRUE(battle->isResultShown());
    EnemyResult* result = childOf<EnemyResult>(battle);
    ASSERT_NE(result, nullptr);
    // "RES_OK" without "res": nothing to present, but the way back shows and the result is over.
    ASSERT_TRUE(answer("/enemy/result_v2", okBody("\"ret\":\"RES_OK\"")));
    EXPECT_TRUE(result->isFinished());
    EXPECT_NE(result->getChildByTag(EnemyResult::kBackTag), nullptr);
}

TEST_F(EnemyEntryTest, TheReviewRequestOnceFromGradeSix) {
    for (const auto& [grade, asked] : {std::pair{5, false}, std::pair{6, true}}) {
        SCOPED_TRACE(grade);
        eng::UserDefault::getInstance().setIntegerForKey(EnemyResult::kReviewKey, 0);
        eng::JsonDocument doc;
        doc.parse("{\"n\":\"a\",\"g\":" + std::to_string(grade) + "}");
        QVDM::sharedDM()->setUser(doc.root());
        for (int time = 0; time < 2; ++time) {
            eng::Ptr<EnemyResult> result = EnemyResult::create();
            result->setResultFinish();
            EXPECT_EQ(childOf<AlertView>(result.get()) != nullptr, asked && time == 0) << time;
            EXPECT_TRUE(result->isFinished());
        }
    }
}

TEST_F(EnemyEntryTest, ReturningToTheForegroundRedrawsTheBoardsWithoutARequest) {
    EnemyEntry* room = openRoom();
    MobBoard* before = dynamic_cast<MobBoard*>(room->content()->getChildByTag(EnemyEntry::kFirstBoardTag));
    ASSERT_NE(before, nullptr);
    eng::Ptr<MobBoard> held(before);
    MainScene::postNotificationAll();
    h.advance(0.2f);
    EXPECT_NE(room->content()->getChildByTag(EnemyEntry::kFirstBoardTag), before);
    EXPECT_EQ(pending("/enemy/entry"), nullptr);
    EXPECT_EQ(pending("/enemy/check"), nullptr);
}

TEST_F(EnemyEntryTest, TheIntroPlaysItsSoundOnceWhenTheFirstTitleLands) {
    eng::JsonDocument doc;
    ASSERT_TRUE(doc.parse("{\"rom\":{\"x\":77,\"s\":1},\"act\":[{\"x\":1},{\"x\":2},{\"x\":3},{\"x\":4}],"
                          "\"bact\":[{\"p\":1}]}"));
    addPicture("bat/101.png", 100, 100);
    addPicture("bat/111.png", 100, 100);
    eng::Ptr<eng::Scene> scene = EnemyBattle::scene(doc.root());
    ASSERT_NE(scene, nullptr);
    h.run(scene);
    h.audio().clear();
    const float a = 0.3f * 4;
    h.advance(a + 2.25f);
    EXPECT_EQ(h.audio().count("playEffect"), 0u);
    h.advance(0.1f);
    EXPECT_EQ(h.audio().files("playEffect"), std::vector<std::string>{QVSM::getPath("SE051.caf")});
    auto* battle = dynamic_cast<EnemyBattle*>(scene->getChildren().front());
    h.advance(5.6f - a - 2.35f - 0.05f);
    EXPECT_NE(battle->getChildByTag(EnemyBattle::kCoverTag), nullptr);
    h.advance(0.5f); // four participants: the playback starts at 5.6 s and lifts the black cover
    EXPECT_EQ(battle->getChildByTag(EnemyBattle::kCoverTag), nullptr);
}

// The room's actions that a busy hub refuses: the room stays shown as it was, with no dialog,
// and the same action sends once the flag is free.
TEST_F(EnemyEntryTest, ABusyHubRefusesTheRoomsActionsUntilItIsFree) {
    EnemyEntry* room = nullptr;
    auto ready = [&] {
        start();
        QVDM::sharedDM()->mob->s = 2;
        room = openRoom();
    };
    auto back = [&] {
        EXPECT_EQ(hub->getLayer(), room);
        EXPECT_TRUE(h.hasText("ゴブリン"));
        EXPECT_TRUE(dialogs(hub).empty());
    };
    const momenttest::BusyAction rows[] = {
        {"items popup", ready,
         [&] {
             room->goMusic();
             h.advance(0.4f);
         },
         "/enemy/music", back},
        {"open the room", ready,
         [&] {
             room->checkOpen();
             confirm(h);
         },
         "/enemy/open", back},
        {"cancel", ready,
         [&] {
             room->checkCancel();
             confirm(h);
         },
         "/enemy/cxl", back},
    };
    for (const momenttest::BusyAction& row : rows) momenttest::expectBusyThenWorks(h, row);
}

} // namespace
