// The dungeon list and the departure: the list from the server, the rows that refuse a tap, the
// departure's form and the settings it stores per beast slot, and its two answers.
#include "dungeon/DungLayer.h"

#include <gtest/gtest.h>

#include "DungTestKit.h"
#include "core/TutorialLayer.h"
#include "dungeon/DungCell.h"
#include "dungeon/DungDetail.h"
#include "dungeon/DungSettings.h"
#include "dungeon/DungWait.h"
#include "eng/UserDefault.h"
#include "support/MomentTestKit.h"
#include "support/ReplyTestKit.h"
#include "support/RowTestKit.h"

namespace {

using namespace dungtest;

const std::string kList = "[" + dun(0, "\"i\":\"説明\"") + R"(,{"x":5,"n":"城","pr":1,"c":3,"g":0,"px":8},)" +
                          R"({"x":6,"n":"砦","gd":1,"px":9,"t":3600}])";

class DungLayerTest : public ::testing::Test, protected hubtest::HubFixture {
  protected:
    DungLayerTest() {
        addDungeonArt();
        setBeast(2, 0);
        QVDM::sharedDM()->token = "tok";
        eng::JsonDocument usr;
        usr.parse(R"({"gx":77})");
        QVDM::sharedDM()->setUser(usr.root());
    }
    DungLayer* openList(const std::string& dunArray) {
        eng::Ptr<DungLayer> l = DungLayer::create();
        list = l.get();
        start(l.get());
        EXPECT_TRUE(answer("/dung/get", okBody("\"ret\":\"OK\",\"usr\":{\"gx\":77},\"dun\":" + dunArray)));
        h.advance(0.3f); // the rows fade in
        return list;
    }
    DungDetail* detail() const {
        for (eng::Node* c : hub->getChildren())
            if (auto* d = dynamic_cast<DungDetail*>(c)) return d;
        return nullptr;
    }
    // Taps row `idx` of the list's table.
    void tapRow(int idx) {
        h.advance(0.5f);
        ASSERT_TRUE(rowtest::tapRow(
            h, dynamic_cast<eng::TableView*>(list->getChildByTag(DungLayer::kTableTag)), idx));
        h.stepFrames(2);
    }
    // Opens the detail of row `idx` and confirms the departure.
    void depart(int idx) {
        tapRow(idx);
        ASSERT_TRUE(detail());
        h.advance(0.5f);
        ASSERT_TRUE(h.tapPicture("dun.004.png"));
        ASSERT_TRUE(confirm(h));
    }
    DungLayer* list = nullptr;
};

TEST_F(DungLayerTest, AMissingOrEmptyListShowsNoTable) {
    for (const char* body : {"[]", "0"}) {
        openList(body);
        EXPECT_FALSE(list->getChildByTag(DungLayer::kTableTag)) << body;
        EXPECT_TRUE(list->dungs().empty());
    }
    QVDM::sharedDM()->setMyTrial(5);
    openList("[]");
    EXPECT_FALSE(hub->getChildByTag(DungLayer::kTutorialTag));
}

TEST_F(DungLayerTest, TheListAsksEachTimeAndShowsEveryRow) {
    openList(kList);
    const auto* sent = h.http().requests().front().body.c_str();
    EXPECT_NE(std::string(sent).find("&token=tok"), std::string::npos);
    ASSERT_EQ(list->dungs().size(), 3u);
    EXPECT_TRUE(h.hasText("森"));
    EXPECT_TRUE(h.hasText("(3/0)")); // a progress row without a goal
    EXPECT_TRUE(h.hasText("開放残り"));
}

TEST_F(DungLayerTest, RowsThatRefuseATap) {
    openList(kList);
    tapRow(1); // in progress
    EXPECT_FALSE(detail());
    QVDM::sharedDM()->setMyTrial(6);
    tapRow(0);
    EXPECT_FALSE(detail());
    QVDM::sharedDM()->setMyTrial(0);
    tapRow(0);
    ASSERT_TRUE(detail());
    EXPECT_EQ(detail()->dung()->x, 4);
}

// A held row shows its pressed background; dragged away it is let go and sends nothing.
TEST_F(DungLayerTest, AHeldRowShowsItsPressedBackground) {
    openList(kList);
    h.advance(0.5f);
    auto* table = dynamic_cast<eng::TableView*>(list->getChildByTag(DungLayer::kTableTag));
    ASSERT_TRUE(table && table->cellAtIndex(0));
    eng::Node* back = table->cellAtIndex(0)->getChildByTag(DungCell::kBackgroundTag);
    ASSERT_TRUE(back);
    const eng::Vec2 at = table->cellAtIndex(0)->convertToWorldSpace({320, 70});
    h.touchDown(at);
    EXPECT_EQ(back->shownPicture(), "dun.001_o.png");
    h.touchMove(at + eng::Vec2{0, 60});
    h.touchUp(at + eng::Vec2{0, 60});
    EXPECT_EQ(back->shownPicture(), "dun.001.png");
    h.stepFrames(2);
    EXPECT_FALSE(detail());
}

// The departure stores the chosen dungeon under the current beast's slot, flushed, and sends it.
TEST_F(DungLayerTest, DepartureFormAndStoredIdsPerSlot) {
    const struct {
        int row;
        const char* form;
        int id, departure;
        const char* name;
    } cases[] = {{0, "&token=tok&i=4&pi=7", 4, 7, "森"}, {2, "&token=tok&i=6&pi=9&g=77", 6, 9, "砦"}};
    DungSettings::store(1, 11, "other", 12); // another slot stays untouched
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        openList(kList);
        depart(c.row);
        const auto* sent = pending("/dung/go");
        ASSERT_TRUE(sent);
        EXPECT_NE(sent->body.find(c.form), std::string::npos) << sent->body;
        eng::UserDefault::resetInstance(); // read back from the file: the settings were flushed
        EXPECT_EQ(DungSettings::dungeonId(2), c.id);
        EXPECT_EQ(DungSettings::departureId(2), c.departure);
        EXPECT_EQ(DungSettings::name(2), c.name);
        EXPECT_EQ(DungSettings::dungeonId(1), 11);
        EXPECT_EQ(DungSettings::departureId(1), 12);
        answer("/dung/go", okBody("\"ret\":\"GO_NG\""));
        answer("/dung/get", okBody("\"ret\":\"OK\",\"dun\":[]")); // the list fetched again
    }
}

TEST_F(DungLayerTest, ADepartureWhileBusySendsNothingAndStoresNothing) {
    openList(kList);
    tapRow(0);
    ASSERT_TRUE(detail());
    hub->setBusy(true);
    detail()->setGo();
    EXPECT_FALSE(pending("/dung/go"));
    EXPECT_EQ(DungSettings::dungeonId(2), 0);
}

TEST_F(DungLayerTest, GoOkSwitchesToTheBuiltWait) {
    openList(kList);
    depart(0);
    ASSERT_TRUE(answer("/dung/go", okBody("\"ret\":\"GO_OK\",\"mob\":{\"x\":2,\"s\":1},\"dun\":" + dun(1800) +
                                          ",\"dog\":[{\"t\":0,\"k\":0,\"v\":1}]")));
    h.advance(0.3f);
    auto* wait = dynamic_cast<DungWait*>(hub->getLayer());
    ASSERT_TRUE(wait);
    EXPECT_TRUE(wait->isBuilt());
    EXPECT_EQ(wait->remainingSeconds(), 1799);
    EXPECT_FALSE(detail());
    EXPECT_EQ(QVDM::sharedDM()->mob->s, 1);
    EXPECT_FALSE(pending("/dung/result")); // built already: no first request
}

TEST_F(DungLayerTest, GoNgShowsTheMessageAndFetchesTheListAgain) {
    openList(kList);
    depart(0);
    ASSERT_TRUE(answer("/dung/go", okBody("\"ret\":\"GO_NG\"")));
    ASSERT_FALSE(dialogs(hub).empty());
    EXPECT_EQ(dialogs(hub).back()->message(), DungDetail::kMsgEnded);
    EXPECT_FALSE(detail());
    EXPECT_TRUE(pending("/dung/get"));
}

TEST_F(DungLayerTest, TheTutorialDepartureOpensTheTalkOfTheFirstExploration) {
    QVDM::sharedDM()->setMyTrial(3);
    openList(kList);
    std::vector<eng::Node*> talks; // the hub's own arrival talk
    for (eng::Node* c : hub->getChildren())
        if (dynamic_cast<TutorialLayer*>(c)) talks.push_back(c);
    for (eng::Node* t : talks) t->removeFromParent();
    depart(0);
    ASSERT_TRUE(answer("/dung/go", okBody("\"ret\":\"GO_OK\",\"mob\":{\"x\":2,\"s\":1},\"dun\":" + dun(1800) +
                                          ",\"dog\":[]")));
    EXPECT_EQ(QVDM::sharedDM()->myTrial, 4);
    EXPECT_TRUE(hub->getChildByTag(295));
    EXPECT_FALSE(hub->getChildByTag(MainScene::kTutorialIconTag));
}

// Closing the detail while the departure is out leaves the beast exploring: its wait still
// switches in, so the dungeon button does not lead nowhere.
// The dungeon has ended while its detail was closed: the message still says so and the list
// the hub shows is fetched again.
TEST_F(DungLayerTest, GoNgAfterTheDetailClosedSaysSoAndRefreshesTheList) {
    openList(kList);
    depart(0);
    ASSERT_TRUE(detail());
    detail()->removeFromParent();
    h.stepFrames(1);
    const size_t lists = momenttest::posts(h, "/dung/get");
    ASSERT_TRUE(answer("/dung/go", okBody("\"ret\":\"GO_NG\"")));
    ASSERT_FALSE(dialogs(hub).empty());
    EXPECT_EQ(dialogs(hub).back()->message(), DungDetail::kMsgEnded);
    h.advance(0.5f);
    EXPECT_EQ(momenttest::posts(h, "/dung/get"), lists + 1);
    EXPECT_FALSE(hub->isBusy() && !pending("/dung/get"));
}

// Row taps and the departure's Yes while the hub is busy: refused, the detail and its back stay,
// and the same Yes departs once the hub is free.
TEST_F(DungLayerTest, ADepartureYesWhileBusyKeepsTheDetailAndWorksOnceFree) {
    momenttest::expectBusyThenWorks(h, {"departure",
                                        [this] {
                                            openList(kList);
                                            tapRow(0);
                                            ASSERT_TRUE(detail());
                                            h.advance(0.5f);
                                            detail()->setCheck();
                                        },
                                        [this] {
                                            if (dialogs(hub).empty() && detail()) detail()->setCheck();
                                            confirm(h);
                                        },
                                        "/dung/go",
                                        [this] {
                                            EXPECT_TRUE(detail());
                                            EXPECT_TRUE(h.findPicture("sys.007.png"));
                                        }});
}

// The list and the departure: a failed request frees the hub, the list and the detail stay live,
// and the same request goes again.
TEST_F(DungLayerTest, FailedRequestsRecover) {
    momenttest::expectFailureRecovers(h,
                                      {"the list", "/dung/get", [this] { start(DungLayer::create()); }, {}});
    momenttest::expectFailureRecovers(h, {"the departure", "/dung/go",
                                          [this] {
                                              if (!detail()) {
                                                  openList(kList);
                                                  tapRow(0);
                                                  h.advance(0.5f);
                                              }
                                              ASSERT_TRUE(detail());
                                              detail()->setGo();
                                          },
                                          [this] {
                                              EXPECT_TRUE(detail());
                                              EXPECT_TRUE(h.findPicture("dun.004.png"));
                                          }});
}

TEST_F(DungLayerTest, GoOkAfterTheDetailClosedStillSwitchesToTheWait) {
    openList(kList);
    depart(0);
    ASSERT_TRUE(detail());
    detail()->removeFromParent();
    h.stepFrames(1);
    ASSERT_TRUE(answer("/dung/go", okBody("\"ret\":\"GO_OK\",\"mob\":{\"x\":2,\"s\":1},\"dun\":" + dun(1800) +
                                          ",\"dog\":[{\"t\":0,\"k\":0,\"v\":1}]")));
    h.advance(0.3f);
    auto* wait = dynamic_cast<DungWait*>(hub->getLayer());
    ASSERT_TRUE(wait);
    EXPECT_TRUE(wait->isBuilt());
    EXPECT_FALSE(hub->isBusy());
}

TEST_F(DungLayerTest, RepliesAfterTheHubHasLeft) {
    const std::string listBody = okBody("\"ret\":\"OK\",\"usr\":{\"gx\":77},\"dun\":" + std::string(kList));
    auto leaveHub = [&] { h.run(eng::Scene::create()); };
    replytest::expectNothingAfterLeaving(h, {.path = "/dung/get",
                                             .body = listBody,
                                             .send = [&] { start(DungLayer::create()); },
                                             .leave = leaveHub,
                                             .check = {}});
    replytest::expectNothingAfterLeaving(
        h,
        {.path = "/dung/go",
         .body = okBody("\"ret\":\"GO_OK\",\"mob\":{\"x\":2,\"s\":1},\"dun\":" + dun(1800) + ",\"dog\":[]"),
         .send =
             [&] {
                 setBeast(2, 0);
                 openList(kList);
                 depart(0);
             },
         .leave = leaveHub,
         .check = [] { EXPECT_EQ(QVDM::sharedDM()->mob->s, 0); }});
}

} // namespace
