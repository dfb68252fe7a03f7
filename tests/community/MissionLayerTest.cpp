/*
 * Covers the mission screen: how it splits and sorts the list, how a row looks and reacts, and
 * what each answer to a completion check does. The fixture opens the screen, and each test answers
 * /Mission/get with missions built by mis(). A tap on an open row sends /Mission/Check and sets
 * the wait flag, which has to be cleared again whatever comes back. The reply can then replace the
 * list, show a message or rebuild the whole screen.
 */
#include "community/MissionLayer.h"

#include <gtest/gtest.h>

#include "community/CommunityTestKit.h"
#include "hub/Navigator.h"

namespace {

using commtest::okBody;

// Builds one mission as JSON text. The title is inserted without escaping, so it must hold no
// quote or backslash. The description and the reward fields are the same for every mission.
std::string mis(int mi, int tp, int p, int cc, int cp, const std::string& t) {
    return "{\"mi\":" + std::to_string(mi) + ",\"tp\":" + std::to_string(tp) + ",\"p\":" + std::to_string(p) +
           ",\"cc\":" + std::to_string(cc) + ",\"cp\":" + std::to_string(cp) + ",\"t\":\"" + t +
           "\",\"i\":\"あと少し\",\"rt\":2,\"ri\":802}";
}
// Three missions with tp 1 go to the event tab and the one with tp 0 to the normal tab. Mission 1
// stands at 0 of 3, mission 2 at 15 of 10 with its reward still open, and mission 3 has cp 1, its
// reward received.
const std::string kList =
    okBody("\"ret\":\"OK\",\"mis\":[" + mis(1, 1, 0, 3, 0, "未達") + "," + mis(2, 1, 15, 10, 0, "達成済") +
           "," + mis(3, 1, 1, 1, 1, "受取済") + "," + mis(4, 0, 0, 0, 0, "通常") + "]");

class MissionLayerTest : public ::testing::Test, protected commtest::CommunityFixture {
  protected:
    // The request for the list is left unanswered here, so each test picks its own missions.
    MissionLayerTest() {
        start();
        Navigator::open(ScreenId::MissionLayer);
        h.advance(0.4f);
        screen = dynamic_cast<MissionLayer*>(hub->getLayer());
    }
    MissionLayer* screen = nullptr;
};

TEST_F(MissionLayerTest, TheEventTabShowsFirstSortedWithProgressCapped) {
    ASSERT_TRUE(screen);
    ASSERT_TRUE(answer("/Mission/get", kList));
    ASSERT_EQ(screen->events().size(), 3u);
    // The list arrives as 1, 2, 3 and is sorted to 2, 1, 3: reached but not received first,
    // unfinished next, received last.
    EXPECT_EQ(screen->events()[0]->mi, 2);
    EXPECT_EQ(screen->events()[2]->mi, 3);
    EXPECT_TRUE(h.hasText("達成！"));
    EXPECT_TRUE(h.hasText("達成率　0/3"));
    EXPECT_TRUE(h.hasText("達成報酬受け取り済"));
    // Progress 15 against a goal of 10 must not be drawn as it came.
    EXPECT_FALSE(h.hasText("15/10"));
    screen->goMissionNO();
    EXPECT_TRUE(h.hasText("通常"));
}

TEST_F(MissionLayerTest, NoEventMissionShowsTheEmptyTextUntilTheNormalTab) {
    // The only mission has tp 0, so the event tab, which shows first, is empty.
    ASSERT_TRUE(
        answer("/Mission/get", okBody("\"ret\":\"OK\",\"mis\":[" + mis(4, 0, 0, 2, 0, "通常") + "]")));
    EXPECT_TRUE(h.hasText("ミッションはありません"));
    screen->goMissionNO();
    EXPECT_FALSE(h.hasText("ミッションはありません"));
    EXPECT_TRUE(h.hasText("通常"));
}

// A received reward is greyed: a tap plays nothing and sends nothing.
TEST_F(MissionLayerTest, AReceivedRowSendsNothing) {
    ASSERT_TRUE(answer("/Mission/get", kList));
    ASSERT_TRUE(h.tapText("受取済"));
    h.stepFrames(1);
    EXPECT_FALSE(pending("/Mission/Check"));
    EXPECT_FALSE(screen->isWaiting());
}

// A held row is tinted and comes back white; a received one stays grey while held.
TEST_F(MissionLayerTest, AHeldRowIsTintedUnlessItsRewardIsReceived) {
    ASSERT_TRUE(answer("/Mission/get", kList));
    const struct {
        const char* title;
        eng::Color3B held, released;
    } cases[] = {
        {"未達", {200, 200, 200}, {255, 255, 255}},
        {"受取済", {150, 150, 150}, {150, 150, 150}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        eng::Node* title = h.findText(c.title);
        ASSERT_TRUE(title);
        // The frame that takes the tint is a sibling of the title, found by its tag 1 under their
        // common parent.
        eng::Node* frame = title->getParent()->getChildByTag(1);
        ASSERT_TRUE(frame);
        const eng::Vec2 at = eng::test::Harness::worldCenter(title);
        h.touchDown(at);
        // The open row goes from 255 to 200 and back to 255; the received row stays at 150
        // throughout.
        EXPECT_EQ(frame->getColor(), c.held);
        h.touchMove(at + eng::Vec2{0, 80}); // a drag is no tap: nothing is sent
        h.touchUp(at + eng::Vec2{0, 80});
        EXPECT_EQ(frame->getColor(), c.released);
    }
    EXPECT_FALSE(pending("/Mission/Check"));
}

TEST_F(MissionLayerTest, CompletionRepliesAndTheWaitFlag) {
    // A null message marks a reply after which no dialog text is checked: an unknown code and a
    // reply without a body.
    const struct {
        const char* body; // null: no body
        const char* message;
    } cases[] = {
        {"\"ret\":\"COMP_NG\"", "\n未達\n\nミッション　未達成"},
        {"\"ret\":\"BEFOR_NG\"", MissionLayer::kMsgLower},
        {"\"ret\":\"HUH\"", nullptr},
        {nullptr, nullptr},
    };
    ASSERT_TRUE(answer("/Mission/get", kList));
    // All cases run on the same screen and the same row, so a wait flag left set by one reply
    // would also stop the tap of the next case.
    for (const auto& c : cases) {
        ASSERT_TRUE(h.tapText("未達"));
        h.stepFrames(1);
        EXPECT_EQ(pendingFields("/Mission/Check"), "i=1");
        EXPECT_TRUE(screen->isWaiting());
        ASSERT_TRUE(c.body ? answer("/Mission/Check", okBody(c.body)) : answerNoBody("/Mission/Check"));
        if (c.message) {
            EXPECT_NE(commtest::lastMessage(hub).find("ミッション"), std::string::npos);
        }
        // Every reply path frees the rows again, failures included.
        h.advance(0.25f);
        EXPECT_FALSE(screen->isWaiting()) << (c.body ? c.body : "no body");
        // Dialogs may hang on the hub or on the screen; both are cleared so that the next tap
        // reaches the row.
        for (AlertView* a : commtest::dialogs(hub)) a->removeFromParent();
        for (AlertView* a : commtest::dialogs(screen)) a->removeFromParent();
        h.advance(0.3f);
    }
}

TEST_F(MissionLayerTest, ACompletedMissionSinksGreyed) {
    ASSERT_TRUE(answer("/Mission/get", kList));
    ASSERT_TRUE(h.tapText("未達"));
    h.stepFrames(1);
    // The reply brings a whole new list: mission 3 is missing from it, so two events remain.
    // Mission 1 now has cp 1 and sorts behind mission 2, to index 1.
    ASSERT_TRUE(answer("/Mission/Check", okBody("\"ret\":\"COMP_OK\",\"mis\":[" + mis(1, 1, 3, 3, 1, "未達") +
                                                "," + mis(2, 1, 15, 10, 0, "達成済") + "]")));
    EXPECT_EQ(commtest::lastMessage(hub), QV::formatCs(MissionLayer::kMsgDone, "未達"));
    ASSERT_EQ(screen->events().size(), 2u);
    EXPECT_EQ(screen->events()[1]->mi, 1);
}

TEST_F(MissionLayerTest, AnEndedMissionRebuildsTheScreenOnTheEventTab) {
    ASSERT_TRUE(answer("/Mission/get", kList));
    // The normal tab is chosen first, so finding the event tab afterwards shows that the tab was
    // not carried over.
    screen->goMissionNO();
    ASSERT_TRUE(h.tapText("通常"));
    h.stepFrames(1);
    ASSERT_TRUE(answer("/Mission/Check", okBody("\"ret\":\"GET_NG\"")));
    h.advance(0.4f);
    auto* fresh = dynamic_cast<MissionLayer*>(hub->getLayer());
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, screen);
    EXPECT_EQ(fresh->tab(), MissionLayer::kEvent);
    // The new screen asks for the list itself and does not reuse the old one.
    EXPECT_TRUE(pending("/Mission/get"));
}

} // namespace
