// The phone's moments on the raid screens: a read that fails (no body, then an unreadable one)
// and an action tapped while the hub is busy, for the lobby, the raids' main screen, the brawl
// list, the room's slot swap and the raid-coin check.
#include <gtest/gtest.h>

#include "BossTestKit.h"
#include "RaidTestKit.h"
#include "raid/BossList.h"
#include "raid/BossPopup.h"
#include "raid/ElistView.h"
#include "raid/EnemyEntry.h"
#include "raid/EnemyLayer.h"
#include "raid/EnemyMain.h"
#include "raid/MobBoard.h"
#include "shared/EcoinView.h"
#include "shared/RaidCoinCheck.h"
#include "support/MomentTestKit.h"
#include "support/RowTestKit.h"

namespace {

using namespace raidtest;

const std::string kLobby =
    okBody("\"ret\":\"OK\"," + coinFields(3) +
           R"(,"rom":[{"x":77,"en":"ゴブリン","el":10}],"act":[{"x":9,"en":"友の竜"}],)"
           R"("emy":[{"x":11,"n":"ゴブリン"}])");
const std::string kMain = okBody(R"("ret":"OK","lst":[{"x":11,"n":"ゴブリン","l":10}])");
const std::string kBrawl = okBody(R"("ret":"OK","lst":[{"i":4,"n":"氷竜"}])");

class RaidMomentsTest : public ::testing::Test, protected bosstest::BossFixture {
  protected:
    template <class T> T* open(const char* path, const std::string& body = {}) {
        eng::Ptr<T> screen = T::create();
        start(screen.get());
        h.advance(0.4f);
        if (!body.empty()) {
            EXPECT_TRUE(answer(path, body));
        }
        h.advance(0.3f);
        return screen.get();
    }
    EnemyLayer* lobby() const { return dynamic_cast<EnemyLayer*>(hub->getLayer()); }
    EnemyMain* raids() const { return dynamic_cast<EnemyMain*>(hub->getLayer()); }
    BossList* brawls() const { return dynamic_cast<BossList*>(hub->getLayer()); }
    bool templatesShown() const { return hub->getChildByTag(ElistView::kTag) != nullptr; }
    void closeTemplates() {
        if (eng::Node* templates = hub->getChildByTag(ElistView::kTag)) templates->removeFromParent();
    }
};

// Each screen's read fails: the standard dialog, a free hub, the screen still there with its
// buttons, and the screen opened again asks again.
TEST_F(RaidMomentsTest, AFailedReadLeavesTheScreenLive) {
    momenttest::expectFailureRecovers(h, {.name = "lobby",
                                          .path = "/enemy/get_v3",
                                          .send = [this] { open<EnemyLayer>("/enemy/get_v3"); },
                                          .live =
                                              [this] {
                                                  ASSERT_TRUE(lobby());
                                                  lobby()->goFriend(); // a tab still answers
                                                  h.advance(0.3f);
                                                  EXPECT_TRUE(h.hasText("現在、公開されている討伐は"));
                                              }});
    momenttest::expectFailureRecovers(h, {.name = "raids",
                                          .path = "/pvp/get",
                                          .send = [this] { open<EnemyMain>("/pvp/get"); },
                                          .live =
                                              [this] {
                                                  ASSERT_TRUE(raids());
                                                  EXPECT_TRUE(
                                                      raids()->getChildByTag(EnemyMain::kFirstButtonTag));
                                              }});
    momenttest::expectFailureRecovers(h, {.name = "brawl list",
                                          .path = "/boss/get",
                                          .send = [this] { open<BossList>("/boss/get"); },
                                          .live = [this] { EXPECT_TRUE(brawls()); }});
}

// The screens' own buttons while the hub is busy: nothing opens or goes out, the screen stays,
// and the same tap works once the flag is free.
TEST_F(RaidMomentsTest, TheScreensButtonsWaitForAFreeHub) {
    auto onLobby = [this] {
        open<EnemyLayer>("/enemy/get_v3", kLobby);
        closeTemplates();
    };
    auto lobbyStays = [this] { EXPECT_TRUE(lobby()); };
    const momenttest::BusyAction rows[] = {
        {.name = "friends tab",
         .ready = onLobby,
         .act = [this] { lobby()->goFriend(); },
         .path = {},
         .wayOut = lobbyStays,
         .done = [this] { return h.hasText("友の竜"); }},
        {.name = "lobby templates",
         .ready = onLobby,
         .act = [this] { lobby()->goMake(); },
         .path = {},
         .wayOut = lobbyStays,
         .done = [this] { return templatesShown(); }},
        {.name = "raids templates",
         .ready =
             [this] {
                 open<EnemyMain>("/pvp/get", kMain);
                 closeTemplates();
             },
         .act = [this] { raids()->goEnemyMake(); },
         .path = {},
         .wayOut = [this] { EXPECT_TRUE(raids()); },
         .done = [this] { return templatesShown(); }},
        {.name = "brawl ranking",
         .ready = [this] { open<BossList>("/boss/get", kBrawl); },
         .act =
             [this] {
                 auto* table = dynamic_cast<eng::TableView*>(brawls()->getChildByTag(BossList::kTableTag));
                 ASSERT_TRUE(table);
                 ASSERT_TRUE(rowtest::tapRow(h, table, 0));
                 h.stepFrames(1);
             },
         .path = "/boss/rank",
         .wayOut = [this] { EXPECT_FALSE(childOf<BossPopup>(hub)); }},
    };
    for (const momenttest::BusyAction& row : rows) momenttest::expectBusyThenWorks(h, row);
}

// The room's slot swap: a drop while the hub is busy sends nothing and leaves the board lifted
// where it was dropped; the same drop goes out once the flag is free, and a failed swap leaves
// the board lifted for the next drag.
class RaidRoomMomentsTest : public ::testing::Test, protected RaidFixture {
  protected:
    void SetUp() override {
        for (const char* p : {"emy/100.png", "emy/101.png", "emy/102.png", "emy/103.png"})
            addPicture(p, 140, 200);
        start();
        QVDM::sharedDM()->mob->s = 2;
    }
    EnemyEntry* openRoom() {
        eng::JsonDocument doc;
        doc.parse(R"({"rom":{"x":77,"s":0,"pm":3,"ow":1,"en":"ゴブリン"},)"
                  R"("act":[{"x":1,"ow":1,"mi":0,"ml":5},{"x":0},{"x":0}]})");
        eng::Ptr<EnemyEntry> entry = EnemyEntry::create();
        entry->setRoom(doc.root()["rom"]);
        entry->setActs(doc.root()["act"]);
        hub->changeLayerL(entry.get());
        h.advance(0.5f);
        room = entry.get();
        return room;
    }
    MobBoard* board(int place) const {
        return dynamic_cast<MobBoard*>(
            room->content()->getChildByTag(EnemyEntry::kFirstBoardTag + place - 1));
    }
    // The first board lifted and dropped on the third.
    void dragFirstToThird() {
        h.touchDown(h.worldCenter(board(1)));
        h.advance(0.4f);
        h.touchMove(h.worldCenter(board(3)));
        h.touchUp(h.worldCenter(board(3)));
        h.advance(0.5f);
    }
    EnemyEntry* room = nullptr;
};

TEST_F(RaidRoomMomentsTest, TheSwapWaitsForAFreeHubAndRecoversFromAFailure) {
    openRoom();
    auto lifted = [this] { EXPECT_TRUE(board(1)->isMoving()) << "the board cannot be dragged again"; };
    momenttest::expectBusyThenWorks(h, {.name = "swap",
                                        .ready = [] {},
                                        .act = [this] { dragFirstToThird(); },
                                        .path = "/enemy/swap",
                                        .wayOut = lifted});
    answerNoBody("/enemy/swap");
    h.advance(0.5f);
    momenttest::answerDialog(h);
    momenttest::expectFailureRecovers(
        h, {.name = "swap", .path = "/enemy/swap", .send = [this] { dragFirstToThird(); }, .live = lifted});
}

// The raid-coin check's two requests: a failure shows the standard dialog, frees the hub and the
// check, and the next tap asks again; a busy hub refuses the tap until the flag is free.
class RaidCoinMomentsTest : public ::testing::Test, protected RaidFixture {
  protected:
    void SetUp() override {
        start();
        owner = eng::Layer::create();
        hub->addChild(owner.get(), 1);
    }
    void makeCheck(bool refresh) {
        check = std::make_unique<RaidCoinCheck>(
            owner.get(),
            RaidCoinCheck::Caller{.text = "参加しますか？", .action = [] {}, .refresh = refresh});
        check->setHost(hub);
    }
    eng::Ptr<eng::Layer> owner;
    std::unique_ptr<RaidCoinCheck> check;
};

TEST_F(RaidCoinMomentsTest, TheRefreshAndTheItemUseRecoverAndWaitForAFreeHub) {
    QVDM::sharedDM()->coin = 0;
    holdCoinItems(0, 2);
    makeCheck(true);
    momenttest::expectBusyThenWorks(
        h, {.name = "refresh", .ready = [] {}, .act = [this] { check->start(); }, .path = "/enemy/coin"});
    answerNoBody("/enemy/coin");
    momenttest::answerDialog(h);
    momenttest::expectFailureRecovers(h, {.name = "refresh",
                                          .path = "/enemy/coin",
                                          .send =
                                              [this] {
                                                  h.advance(0.3f); // past the double-tap wait
                                                  check->start();
                                              },
                                          .live = [this] { EXPECT_FALSE(check->isWaiting()); }});
    makeCheck(false);
    // The offer's Yes uses the coin item.
    auto useItem = [this] {
        h.advance(0.3f);
        for (eng::Node* child : std::vector<eng::Node*>(hub->getChildren().begin(), hub->getChildren().end()))
            if (dynamic_cast<EcoinView*>(child)) child->removeFromParent();
        check->start();
        ASSERT_TRUE(confirm(h));
    };
    momenttest::expectFailureRecovers(
        h, {.name = "coin item", .path = "/item/used", .send = useItem, .live = [this] {
                EXPECT_FALSE(check->isWaiting());
            }});
}

} // namespace
