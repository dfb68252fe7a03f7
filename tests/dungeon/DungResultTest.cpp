// The exploration result: the experience count ends exactly on the gain and the level label steps
// once per level-up; items are laid out in centred rows and applied; a reply without a usable
// beast leaves the panel out; the re-exploration departs with the ids stored at the departure.
#include "dungeon/DungResult.h"

#include <gtest/gtest.h>

#include "DungTestKit.h"
#include "dungeon/DungLayer.h"
#include "dungeon/DungSettings.h"
#include "dungeon/DungWait.h"
#include "eng/RecordingAudio.h"
#include "support/MomentTestKit.h"
#include "support/ReplyTestKit.h"

namespace {

using namespace dungtest;

class DungResultTest : public ::testing::Test, protected hubtest::HubFixture {
  protected:
    DungResultTest() {
        addDungeonArt();
        QVDM::sharedDM()->token = "tok";
        setSpecialItems("[]");
    }
    // A hub with a result filled from a RES_BACK reply of `members`.
    DungResult* show(const std::string& members) {
        start(DungWait::create());
        h.http().answerNoBody(h.http().lastRequest().id); // the wait's own first request
        h.stepFrames(1);
        while (!dialogs(hub).empty()) dialogs(hub).back()->removeFromParent();
        eng::Ptr<DungResult> r = DungResult::create();
        hub->addChild(r.get(), MainScene::kDetailDepth);
        doc.parse(okBody("\"ret\":\"RES_BACK\"," + members));
        r->setDung_v2(doc.root());
        return r.get();
    }
    eng::JsonDocument doc;
};

// Level 10, rebirth 0: 107 to the next level; 11 needs 118. From 50 xp, 300 gained crosses two
// levels (57 + 118 = 175 used, 125 left at level 12).
TEST_F(DungResultTest, TheCountEndsExactAndTheLevelStepsPerLevelUp) {
    setBeast(2, 1, 10, 0, 50);
    DungResult* r =
        show("\"dun\":" + dun(0, "\"e\":300") + ",\"mob\":{\"x\":2,\"s\":0,\"l\":12,\"xp\":125,\"i\":3}");
    ASSERT_TRUE(r->experienceLabel());
    ASSERT_TRUE(r->levelLabel());
    ASSERT_TRUE(r->expBar());
    EXPECT_FLOAT_EQ(r->panelDelay(), 2.2f);
    EXPECT_FLOAT_EQ(r->buttonsDelay(), 4.85f);
    EXPECT_NEAR(r->expBar()->getPercentage(), 50.0f / 107 * 100, 0.01);
    EXPECT_EQ(QVDM::sharedDM()->getMobWithPrio(2)->l, 12); // the party beast is updated at once
    h.advance(7.0f);
    EXPECT_FLOAT_EQ(r->experienceLabel()->currentValue(), 300);
    EXPECT_EQ(r->experienceLabel()->getString(), "+300");
    EXPECT_FALSE(r->expBar()->isFilling());
    EXPECT_EQ(r->expBar()->level(), 12);
    EXPECT_EQ(r->levelLabel()->getString(), "Lv12"); // two outside steps from Lv10
    EXPECT_FLOAT_EQ(r->levelLabel()->currentValue(), 12);
}

TEST_F(DungResultTest, WithoutAUsableBeastThePanelIsLeftOut) {
    const struct {
        const char* name;
        std::string mob;
    } cases[] = {{"no mob", ""},
                 {"slot not in the party", ",\"mob\":{\"x\":3,\"l\":5}"},
                 {"not an object", ",\"mob\":7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setBeast(2, 1);
        DungResult* r = show("\"dun\":" + dun(0) + c.mob);
        EXPECT_FALSE(r->getChildByTag(DungResult::kPanelTag));
        EXPECT_FALSE(r->expBar());
        h.advance(5.0f);
        EXPECT_TRUE(r->getChildByTag(DungResult::kBackTag)); // the way back still comes
    }
}

// Four shown items: three centred in the first row and one alone in the middle of the second;
// an element without "i" is neither shown nor applied.
TEST_F(DungResultTest, ItemsAreCentredInRowsAndApplied) {
    setBeast(2, 1);
    DungResult* r =
        show("\"dun\":" + dun(0) + R"(,"get":[{"t":2,"i":50,"c":3},{"t":2,"i":51,"c":1},{"t":2},)" +
             R"({"t":1,"i":9,"c":2},{"t":3,"i":4,"c":1}],"mob":{"x":2})");
    EXPECT_EQ(r->shownItems(), 4);
    EXPECT_FLOAT_EQ(r->panelDelay(), 2.1f + 0.4f + 0.25f + 0.25f + 0.1f);
    std::vector<eng::Vec2> boxes;
    for (eng::Node* c : r->getChildren())
        if (c->shownPicture() == "itm/002.png") boxes.push_back(c->getPosition());
    ASSERT_EQ(boxes.size(), 4u);
    const float step = 120 + 30;
    const eng::Vec2 origin = QV::cpB(0, 195);
    EXPECT_FLOAT_EQ(boxes[0].x, origin.x - step);
    EXPECT_FLOAT_EQ(boxes[1].x, origin.x);
    EXPECT_FLOAT_EQ(boxes[2].x, origin.x + step);
    EXPECT_FLOAT_EQ(boxes[3].x, origin.x);
    EXPECT_FLOAT_EQ(boxes[3].y, origin.y - (100 + 30));
    EXPECT_EQ(QVDM::sharedDM()->getItemCount(2, 50), 3);
    EXPECT_EQ(QVDM::sharedDM()->getItemCount(2, 51), 1);
}

TEST_F(DungResultTest, SkippedItemsStillShowTheHeaderAndShiftTheTimeline) {
    setBeast(2, 1);
    DungResult* r = show("\"dun\":" + dun(0) + R"(,"get":[{"i":3},{"t":2}],"mob":{"x":2})");
    EXPECT_EQ(r->shownItems(), 0);
    EXPECT_FLOAT_EQ(r->panelDelay(), 2.2f + 0.5f);
    bool header = false;
    for (eng::Node* c : r->getChildren()) header = header || c->shownPicture() == "res/001.png";
    EXPECT_TRUE(header);
}

TEST_F(DungResultTest, TheTutorialShowsOnlyTheBackButtonInTheMiddle) {
    setBeast(2, 1);
    QVDM::sharedDM()->setMyTrial(5);
    DungResult* r = show("\"dun\":" + dun(0) + ",\"mob\":{\"x\":2}");
    eng::Node* back = r->getChildByTag(DungResult::kBackTag);
    ASSERT_TRUE(back);
    EXPECT_FLOAT_EQ(back->getPositionX(), QV::cpB(0, 0).x);
    EXPECT_FALSE(r->getChildByTag(DungResult::kAgainTag));
    QVDM::sharedDM()->setMyTrial(0);
    r->goAgain(); // at a tutorial step it would go back; outside it sends
}

// The re-exploration departs with the ids stored at the slot's last departure, not the record's.
TEST_F(DungResultTest, ReExplorationUsesTheStoredIds) {
    setBeast(2, 1);
    DungSettings::store(2, 31, "前の森", 32);
    eng::Ptr<DungResult> r = show("\"dun\":" + dun(0, "\"gd\":1,\"en\":0") + ",\"mob\":{\"x\":2,\"s\":0}");
    eng::JsonDocument usr;
    usr.parse(R"({"gx":77})");
    QVDM::sharedDM()->setUser(usr.root());
    h.advance(5.0f);
    ASSERT_TRUE(h.tapText("再探索"));
    h.advance(0.1f);
    ASSERT_FALSE(dialogs(r.get()).empty());
    EXPECT_NE(dialogs(r.get()).back()->message().find("前の森"), std::string::npos); // "en" is no text
    ASSERT_TRUE(confirm(h));
    const auto* sent = pending("/dung/go");
    ASSERT_TRUE(sent);
    EXPECT_NE(sent->body.find("&token=tok&i=31&pi=32&g=77"), std::string::npos) << sent->body;
    ASSERT_TRUE(answer("/dung/go", okBody("\"ret\":\"GO_OK\",\"mob\":{\"x\":2,\"s\":1},\"dun\":" + dun(600) +
                                          ",\"dog\":[]")));
    h.advance(0.3f);
    EXPECT_FALSE(r->getParent());
    auto* wait = dynamic_cast<DungWait*>(hub->getLayer());
    ASSERT_TRUE(wait);
    EXPECT_TRUE(wait->isBuilt());
}

TEST_F(DungResultTest, GoNgLeadsBackToTheList) {
    setBeast(2, 1);
    eng::Ptr<DungResult> r = show("\"dun\":" + dun(0) + ",\"mob\":{\"x\":2,\"s\":0}");
    r->goAgain();
    ASSERT_TRUE(answer("/dung/go", okBody("\"ret\":\"GO_NG\"")));
    ASSERT_FALSE(dialogs(hub).empty());
    EXPECT_EQ(dialogs(hub).back()->message(), DungResult::kMsgEnded);
    ASSERT_TRUE(confirm(h, "sys.010.png"));
    h.advance(0.3f);
    EXPECT_FALSE(r->getParent());
    ASSERT_TRUE(hub->getLayer());
    EXPECT_STREQ(hub->getLayer()->kindName(), "DungLayer");
}

// Backing out of the result while the re-exploration is out leaves the beast exploring: its
// wait still switches in.
TEST_F(DungResultTest, ReExplorationAnsweredAfterBackingOutStillSwitchesToTheWait) {
    setBeast(2, 1);
    eng::Ptr<DungResult> r = show("\"dun\":" + dun(0) + ",\"mob\":{\"x\":2,\"s\":0}");
    r->goAgain();
    ASSERT_TRUE(pending("/dung/go"));
    r->removeFromParent();
    h.stepFrames(1);
    ASSERT_TRUE(answer("/dung/go", okBody("\"ret\":\"GO_OK\",\"mob\":{\"x\":2,\"s\":1},\"dun\":" + dun(600) +
                                          ",\"dog\":[]")));
    h.advance(0.3f);
    auto* wait = dynamic_cast<DungWait*>(hub->getLayer());
    ASSERT_TRUE(wait);
    EXPECT_TRUE(wait->isBuilt());
    EXPECT_EQ(QVDM::sharedDM()->mob->s, 1);
}

// The list that a back from the result switches in while the re-exploration is still out asks
// for its rows once the hub is free, instead of staying empty.
TEST_F(DungResultTest, BackingOutWhileTheReExplorationIsOutStillFillsTheList) {
    setBeast(2, 1);
    eng::Ptr<DungResult> r = show("\"dun\":" + dun(0) + ",\"mob\":{\"x\":2,\"s\":0}");
    r->goAgain();
    ASSERT_TRUE(pending("/dung/go"));
    r->goBack();
    h.advance(0.5f);
    ASSERT_TRUE(hub->getLayer());
    EXPECT_STREQ(hub->getLayer()->kindName(), "DungLayer");
    EXPECT_EQ(momenttest::posts(h, "/dung/get"), 0u); // the hub is busy
    ASSERT_TRUE(answer("/dung/go", okBody("\"ret\":\"HMM\"")));
    momenttest::answerDialog(h);
    h.stepFrames(2);
    EXPECT_EQ(momenttest::posts(h, "/dung/get"), 1u);
    ASSERT_TRUE(answer("/dung/get", okBody("\"ret\":\"OK\",\"dun\":[" + dun(0) + "]")));
    h.advance(0.5f);
    EXPECT_TRUE(h.hasText("森"));
    h.advance(3.0f);
    EXPECT_EQ(momenttest::posts(h, "/dung/get"), 1u); // asked once
}

// The re-exploration's Yes while the hub is busy, and a failed re-exploration: the result keeps
// its buttons, and the same Yes departs again.
TEST_F(DungResultTest, ReExplorationWaitsForABusyHubAndRecoversFromAFailure) {
    eng::Ptr<DungResult> r;
    auto ready = [&, this] {
        setBeast(2, 1);
        r = show("\"dun\":" + dun(0) + ",\"mob\":{\"x\":2,\"s\":0}");
        h.advance(6.0f);
    };
    auto yes = [&, this] {
        if (dialogs(hub).empty()) r->goCheck();
        confirm(h);
    };
    auto buttonsLive = [&] {
        EXPECT_TRUE(r->isRunning());
        EXPECT_TRUE(r->getChildByTag(DungResult::kBackTag));
        EXPECT_TRUE(r->getChildByTag(DungResult::kAgainTag));
    };
    momenttest::expectBusyThenWorks(h, {"re-exploration",
                                        [&] {
                                            ready();
                                            r->goCheck();
                                        },
                                        yes, "/dung/go", buttonsLive});
    answerNoBody("/dung/go");
    momenttest::answerDialog(h);
    momenttest::expectFailureRecovers(h, {"re-exploration", "/dung/go",
                                          [&] {
                                              if (!r || !r->isRunning()) ready();
                                              r->goAgain();
                                          },
                                          buttonsLive});
}

TEST_F(DungResultTest, ReExplorationAnsweredAfterTheHubHasLeft) {
    eng::Ptr<DungResult> r;
    replytest::expectNothingAfterLeaving(
        h, {.path = "/dung/go",
            .body = okBody("\"ret\":\"GO_OK\",\"mob\":{\"x\":2,\"s\":1},\"dun\":" + dun(600) + ",\"dog\":[]"),
            .send =
                [&] {
                    setBeast(2, 1);
                    r = show("\"dun\":" + dun(0) + ",\"mob\":{\"x\":2,\"s\":0}");
                    r->goAgain();
                },
            .leave = [&] { h.run(eng::Scene::create()); },
            .check = [] { EXPECT_EQ(QVDM::sharedDM()->mob->s, 0); }});
}

} // namespace
