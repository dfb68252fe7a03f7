// The raid room: its poll every 10 seconds and the restart while the hub is busy, replies without
// a room, and the battle's intro timings and title sets.
#include "raid/EnemyEntry.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "RaidTestKit.h"
#include "core/QVHttp.h"
#include "core/QVHub.h"
#include "core/QVSM.h"
#include "eng/Director.h"
#include "eng/LabelTTF.h"
#include "eng/UserDefault.h"
#include "hub/Navigator.h"
#include "raid/ElockView.h"
#include "raid/EnemyBIntro.h"
#include "raid/EnemyBattle.h"
#include "raid/EnemyLayer.h"
#include "raid/EnemyResult.h"
#include "raid/MobBoard.h"
#include "support/MomentTestKit.h"
#include "support/PostedForm.h"
#include "support/ReplyTestKit.h"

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
    for (eng::Node* child : room->content()->getChildren())
        boards += dynamic_cast<MobBoard*>(child) != nullptr;
    EXPECT_EQ(boards, 4);
}

// A poll at 0 that is still out: the ticks after it send nothing more and count no further; its
// answer starts the count again.
TEST_F(EnemyEntryTest, TicksAfterThePollWentOutSendNothing) {
    EnemyEntry* room = openRoom();
    auto shownCount = [&] {
        auto* label =
            dynamic_cast<eng::LabelTTF*>(room->content()->getChildByTag(EnemyEntry::kCountLabelTag));
        return label && eng::test::Harness::isShown(label) ? label->getString() : std::string("(none)");
    };
    h.advance(10.2f);
    ASSERT_NE(pending("/enemy/entry"), nullptr);
    h.advance(3.0f);
    size_t polls = 0;
    for (const auto& r : h.http().requests()) polls += r.url.ends_with("/enemy/entry");
    EXPECT_EQ(polls, 2u); // the opening's and the one at 0
    EXPECT_EQ(shownCount(), "0");
    ASSERT_TRUE(answer("/enemy/entry", roomBody("ENTRY_OK")));
    h.advance(0.5f);
    EXPECT_EQ(shownCount(), "10");
}

// A later list with fewer places: the boards of the places it no longer has go.
TEST_F(EnemyEntryTest, BoardsOfALongerListGo) {
    EnemyEntry* room = openRoom();
    auto boards = [&] {
        int n = 0;
        for (eng::Node* node : h.visibleNodes()) n += dynamic_cast<MobBoard*>(node) != nullptr;
        return n;
    };
    EXPECT_EQ(boards(), 4);
    h.advance(10.2f);
    ASSERT_TRUE(answer("/enemy/entry",
                       okBody("\"ret\":\"ENTRY_OK\"," + coinFields(5) +
                              ",\"rom\":{\"x\":77,\"s\":1,\"pm\":2,\"ow\":1,\"en\":\"ゴブリン\",\"ex\":0},"
                              "\"act\":[{\"x\":1,\"ow\":1,\"mi\":0,\"ml\":5},{\"x\":0}]")));
    h.advance(0.5f);
    EXPECT_EQ(room->acts().size(), 2u);
    EXPECT_EQ(boards(), 2);
}

// The battle that replaces the hub plays its own music: the room's leaving starts no hub music.
TEST_F(EnemyEntryTest, TheBattleTakesTheMusicOver) {
    EnemyEntry* room = openRoom();
    room->waitGo();
    h.advance(1.5f);
    h.audio().clear();
    ASSERT_TRUE(answer("/enemy/go", "{\"sys\":{\"m\":0,\"va\":1},\"ret\":\"GO_OK\",\"rom\":{\"x\":77,\"s\":3,"
                                    "\"en\":\"E\"},\"act\":[{\"x\":1,\"mi\":0}],\"bact\":[{\"p\":1}]}"));
    h.advance(1.0f);
    ASSERT_EQ(dynamic_cast<MainScene*>(eng::director().getRunningScene()->getChildByTag(QVHub::kHubTag)),
              nullptr)
        << "the battle runs";
    for (const std::string& music : h.audio().files("playBackgroundMusic")) {
        EXPECT_NE(music, QVSM::getPath("BG01.m4a"));
        EXPECT_NE(music, QVSM::getPath("BG09.m4a"));
    }
}

// The money and experience of the reward are drawn at 0.375 of the screen's content scale.
TEST_F(EnemyEntryTest, TheRewardLabelsFollowTheContentScale) {
    const float before = eng::director().getContentScaleFactor();
    eng::director().setContentScaleFactor(2);
    openRoom();
    for (const char* text : {"0qv", "0Exp"}) {
        eng::Node* label = h.findText(text);
        ASSERT_TRUE(label) << text;
        EXPECT_FLOAT_EQ(label->getScale(), 0.75f) << text;
    }
    eng::director().setContentScaleFactor(before);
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
        {0, false, 111, 112},         {21474835, false, 111, 112}, // below one in a hundred
        {21474837, false, 101, 102},  {2147483647, false, 101, 102},
        {1000000000, true, 105, 106}, {0, true, 111, 112},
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
            const std::string body =
                ret == "JOIN_OK" ? roomBody("JOIN_OK") + "" : okBody("\"ret\":\"" + ret + "\"");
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
    ASSERT_TRUE(
        answer("/enemy/go", okBody("\"ret\":\"GO_OK\",\"rom\":{\"x\":77},\"act\":[{\"x\":1}],\"bact\":[]")));
    EXPECT_FALSE(hub->isBusy());
    EXPECT_FALSE(dialogs(hub).empty());
    for (eng::Node* child : hub->getChildren()) EXPECT_STRNE(child->kindName(), "ClippingNode");
}

// Sent away while its iris closes (a screen opened over a busy hub), the room hands the hub back
// and departs nowhere.
TEST_F(EnemyEntryTest, ARoomSentAwayWhileItsIrisClosesHandsTheHubBack) {
    EnemyEntry* room = openRoom();
    room->waitGo();
    ASSERT_TRUE(hub->isBusy());
    Navigator::open(ScreenId::Home, {}, {.whileBusy = true});
    h.advance(2);
    EXPECT_FALSE(hub->isBusy());
    EXPECT_EQ(pending("/enemy/go"), nullptr);
}

TEST_F(EnemyEntryTest, ALateReplyTouchesNothing) {
    eng::Ptr<EnemyEntry> room;
    replytest::expectNothingAfterLeaving(h, {.path = "/enemy/entry",
                                             .body = roomBody("ENTRY_OK"),
                                             .send =
                                                 [&] {
                                                     start();
                                                     QVDM::sharedDM()->mob->s = 2;
                                                     room = EnemyEntry::create();
                                                     hub->changeLayerL(room.get());
                                                     h.advance(0.5f);
                                                 },
                                             .leave =
                                                 [&] {
                                                     Navigator::open(ScreenId::EnemyMain, {},
                                                                     {.whileBusy = true});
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

namespace {

using namespace raidtest;

// A visitor's view of an open room of four places that another player owns, its first place
// filled; `locked` with a PIN.
std::string visitorRoom(const std::string& ret, bool locked, int places = 4) {
    std::string acts = "[{\"x\":9,\"mi\":0,\"ml\":5}";
    for (int k = 1; k < places; ++k) acts += ",{\"x\":0}";
    return okBody("\"ret\":\"" + ret + "\"," + coinFields(5) + ",\"rom\":{\"x\":77,\"s\":1,\"pm\":" +
                  std::to_string(places) + ",\"ow\":0,\"p\":" + (locked ? "1" : "0") +
                  ",\"en\":\"ゴブリン\",\"ex\":0},\"act\":" + acts + "]");
}

class RaidRoomJoinTest : public ::testing::Test, protected RaidFixture {
  protected:
    void SetUp() override {
        for (const char* p : {"emy/100.png", "emy/101.png", "emy/102.png", "emy/103.png", "sys/300.png"})
            addPicture(p, 140, 200);
    }
    // The visitor, beast at home, in front of room 77.
    EnemyEntry* visit(bool locked) {
        start();
        QVDM::sharedDM()->mob->s = 0;
        eng::Ptr<EnemyEntry> room = EnemyEntry::create(77);
        hub->changeLayerL(room.get());
        h.advance(0.5f);
        EXPECT_TRUE(answer("/enemy/check", visitorRoom("CHECK_OK", locked)));
        h.advance(0.5f);
        h.audio().clear();
        return room.get();
    }
    static MobBoard* board(EnemyEntry* room, int place) {
        return dynamic_cast<MobBoard*>(
            room->content()->getChildByTag(EnemyEntry::kFirstBoardTag + place - 1));
    }
    size_t effects(const char* name) {
        const std::vector<std::string> played = h.audio().files("playEffect");
        return static_cast<size_t>(std::count(played.begin(), played.end(), QVSM::getPath(name)));
    }
    // Enters `digits` on the PIN pad through its keys.
    void enterPin(const char* digits) {
        auto* pad = childOf<ElockView>(hub);
        ASSERT_TRUE(pad);
        for (const char* d = digits; *d; ++d) {
            h.tap(h.worldCenter(pad->getChildByTag(10 + (*d - '0'))));
            h.stepFrames(2);
        }
        h.advance(0.5f);
    }
    testsupport::Form joinForm() {
        const auto* r = pending("/enemy/join");
        return r ? testsupport::formFields(r->body) : testsupport::Form{};
    }
};

// Joining a room: from the join button or from an empty board, with a coin held or after the
// coin refresh brought one. A locked room always asks for its PIN first, and the join then
// carries it; a board's join names its place. The raid room's start sound plays only on the
// way to the confirmation; a board plays its own once.
TEST_F(RaidRoomJoinTest, TheWayToTheJoin) {
    struct Case {
        const char* name;
        bool locked, fromBoard;
        int coins; // 0: the refresh brings two
        size_t startSounds;
        const char* p; // the PIN in the form; "" none
        const char* s; // the place in the form; "" none
    };
    const Case cases[] = {
        {"button", false, false, 5, 1, "", ""},
        {"button, locked", true, false, 5, 0, "8183", ""},
        {"button, locked, no coin", true, false, 0, 0, "8183", ""},
        {"button, no coin", false, false, 0, 1, "", ""},
        {"board", false, true, 5, 1, "", "3"},
        {"board, locked", true, true, 5, 1, "8183", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyEntry* room = visit(c.locked);
        QVDM::sharedDM()->coin = c.coins;
        if (c.fromBoard) {
            h.tap(h.worldCenter(board(room, 3)));
        } else {
            ASSERT_TRUE(h.tapPicture("emy.032.png"));
        }
        h.stepFrames(2);
        if (c.coins == 0) {
            EXPECT_FALSE(h.findPicture("emy.035.png"));
            ASSERT_TRUE(answer("/enemy/coin", okBody("\"ret\":\"COIN_OK\"," + coinFields(2))));
            h.advance(0.4f);
        }
        if (c.locked) {
            EXPECT_TRUE(h.findPicture("eml.001.png")) << "the PIN pad";
            EXPECT_FALSE(h.findPicture("emy.035.png")) << "no confirmation before the PIN";
            enterPin("8183");
        }
        EXPECT_EQ(effects("SE008.caf"), c.startSounds);
        ASSERT_TRUE(h.findPicture("emy.035.png")) << "the confirmation";
        EXPECT_TRUE(h.hasText("この討伐に参加しますか？"));
        ASSERT_TRUE(confirm(h));
        ASSERT_TRUE(pending("/enemy/join"));
        const testsupport::Form form = joinForm();
        EXPECT_EQ(testsupport::fieldValue(form, "i"), "77");
        EXPECT_EQ(testsupport::fieldValue(form, "p"), *c.p ? c.p : "<missing>");
        EXPECT_EQ(testsupport::fieldValue(form, "s"), *c.s ? c.s : "<missing>");
        ASSERT_TRUE(answer("/enemy/join", okBody("\"ret\":\"JOIN_BK_NG\"")));
    }
}

// With no coin, the join button asks the server once; a board offers the coin items at once, on
// the room screen, with one start sound.
TEST_F(RaidRoomJoinTest, TheOfferWithoutACoin) {
    struct Case {
        const char* name;
        bool fromBoard;
        int c808; // -1: no record
        std::string message;
        size_t startSounds;
    };
    const Case cases[] = {
        {"button, nothing held", false, -1, RaidCoinCheck::kMsgNoCoin, 0},
        {"board, nothing held", true, -1, RaidCoinCheck::kMsgNoCoin, 1},
        {"board, coin item (M)", true, 1, QV::formatCs(RaidCoinCheck::kMsgUseItem, "討伐コイン(M)"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyEntry* room = visit(false);
        QVDM::sharedDM()->coin = 0;
        holdCoinItems(-1, c.c808);
        if (c.fromBoard)
            h.tap(h.worldCenter(board(room, 2)));
        else
            ASSERT_TRUE(h.tapPicture("emy.032.png"));
        h.stepFrames(2);
        if (!c.fromBoard)
            ASSERT_TRUE(answer("/enemy/coin", okBody("\"ret\":\"COIN_OK\"," + coinFields(0))));
        else
            EXPECT_FALSE(pending("/enemy/coin"));
        h.advance(0.4f);
        EXPECT_TRUE(h.hasText(c.message));
        eng::Node* on = c.fromBoard ? static_cast<eng::Node*>(room) : hub;
        AlertView* shown = childOf<AlertView>(on);
        ASSERT_TRUE(shown) << "the dialog's place";
        EXPECT_EQ(shown->getZOrder(), AlertView::kDialogDepth);
        EXPECT_EQ(effects("SE008.caf"), c.startSounds);
        if (c.c808 > 0) {
            ASSERT_TRUE(confirm(h));
            const auto* used = pending("/item/used");
            ASSERT_TRUE(used);
            EXPECT_EQ(testsupport::fieldValue(testsupport::formFields(used->body), "i"), "808");
            ASSERT_TRUE(
                answer("/item/used",
                       okBody("\"ret\":\"USE_OK\",\"item\":{\"t\":2,\"i\":808,\"c\":0}," + coinFields(1))));
            EXPECT_TRUE(h.hasText(RaidCoinCheck::kMsgUsed));
        }
    }
}

// The hub is busy when the player taps join (the foreground's coin refresh): nothing is sent, the
// back button stays, and the next tap asks for the coins.
TEST_F(RaidRoomJoinTest, AJoinTappedWhileTheHubIsBusy) {
    momenttest::expectBusyThenWorks(h, {.name = "join without a coin",
                                        .ready =
                                            [&] {
                                                visit(false);
                                                QVDM::sharedDM()->coin = 0;
                                            },
                                        .act = [&] { h.tapPicture("emy.032.png"); },
                                        .path = "/enemy/coin",
                                        .wayOut = [&] { EXPECT_TRUE(h.findPicture("sys.008.png")); }});
}

// The confirmation may still show when its room has gone: its OK then sends nothing.
TEST_F(RaidRoomJoinTest, TheConfirmationAfterItsRoomHasGone) {
    visit(false);
    ASSERT_TRUE(h.tapPicture("emy.032.png"));
    h.advance(0.4f);
    ASSERT_TRUE(h.findPicture("emy.035.png"));
    Navigator::open(ScreenId::EnemyMain, {}, {.whileBusy = true});
    h.advance(0.5f);
    ASSERT_TRUE(confirm(h));
    h.stepFrames(3);
    EXPECT_FALSE(pending("/enemy/join"));
    EXPECT_FALSE(h.hasText(QVHttp::kMsgMismatch));
}

// A room opened with no id asks about room 0, never a negative id.
TEST_F(RaidRoomJoinTest, ARoomWithoutAnIdAsksAboutRoomZero) {
    start();
    QVDM::sharedDM()->mob->s = 0;
    eng::Ptr<EnemyEntry> room = EnemyEntry::create();
    EXPECT_EQ(room->getRoomId(), 0);
    hub->changeLayerL(room.get());
    h.advance(0.5f);
    const auto* check = pending("/enemy/check");
    ASSERT_TRUE(check);
    EXPECT_EQ(testsupport::fieldValue(testsupport::formFields(check->body), "i"), "0");
}

// The action button and the countdown by the room's status, its owner and the beast's state.
TEST_F(RaidRoomJoinTest, TheActionButtonsAndTheCountdown) {
    struct Case {
        const char* name;
        int status, state, places;
        bool owner, war;
        std::vector<const char*> buttons; // the action frames drawn
        bool countdown;
    };
    const Case cases[] = {
        {"unopened, room for more", 0, 2, 4, true, false, {"emy.031.png"}, false},
        {"unopened, the whole party in", 0, 2, 3, true, false, {"emy.034.png"}, false},
        {"open, owner", 1, 2, 4, true, false, {"emy.039.png", "emy.034.png"}, true},
        {"open, owner, guild war", 1, 5, 4, true, true, {"emy.034.png"}, true},
        {"open, visitor", 1, 0, 4, false, false, {"emy.032.png"}, false},
        {"open, beast in the room", 1, 2, 4, false, false, {"emy.033.png"}, true},
        {"open, beast exploring", 1, 1, 4, false, false, {}, false},
        {"fought, visitor", 3, 0, 4, false, false, {"emy.032.png"}, false},
        {"fought, beast in the room", 3, 2, 4, false, false, {"emy.034.png"}, false},
        {"unknown status", 7, 2, 4, false, false, {}, false},
    };
    const char* frames[] = {"emy.031.png", "emy.032.png", "emy.033.png", "emy.034.png", "emy.039.png"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        QVDM::sharedDM()->mob->s = c.state;
        const std::string rom = "{\"x\":77,\"s\":" + std::to_string(c.status) +
                                ",\"pm\":" + std::to_string(c.places) + ",\"ow\":" + (c.owner ? "1" : "0") +
                                (c.war ? ",\"bx\":\"5\",\"gn\":\"G\"" : "") + ",\"en\":\"ゴブリン\"}";
        const std::string act = "[{\"x\":1,\"ow\":1},{\"x\":0},{\"x\":0}]";
        eng::JsonDocument doc;
        ASSERT_TRUE(doc.parse("{\"rom\":" + rom + ",\"act\":" + act + "}"));
        eng::Ptr<EnemyEntry> room = EnemyEntry::create(77);
        room->setRoom(doc.root()["rom"]);
        room->setActs(doc.root()["act"]);
        hub->changeLayerL(room.get());
        h.advance(0.5f);
        if (c.state == 0) {
            ASSERT_TRUE(answer("/enemy/check", okBody("\"ret\":\"CHECK_OK\"," + coinFields(5) +
                                                      ",\"rom\":" + rom + ",\"act\":" + act)));
        } else if (c.state == 1) {
            // Shown while exploring the room draws nothing by itself; its button rule still holds.
            room->setRoom();
            room->setActs();
            room->setStatus();
        }
        h.advance(0.5f);
        for (const char* frame : frames) {
            const bool expected = std::find_if(c.buttons.begin(), c.buttons.end(), [&](const char* b) {
                                      return std::string(b) == frame;
                                  }) != c.buttons.end();
            EXPECT_EQ(h.findPicture(frame) != nullptr, expected) << frame;
        }
        EXPECT_EQ(h.findPicture("emy.037.png") != nullptr, c.countdown);
        EXPECT_EQ(h.findPicture("emy.038.png") != nullptr, c.countdown);
    }
}

} // namespace
