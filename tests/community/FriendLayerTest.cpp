/*
 * Drives the friend screen through its three lists and the invitation it opens. The fixture opens
 * the screen and leaves its first /media/favoa request unanswered, so each test begins by choosing
 * the reply. One such reply fills both favourites and fans, while the block list has a request of
 * its own. The tests count requests to see when a list is fetched again, and read the drawn texts
 * for the rest.
 */
#include "community/FriendLayer.h"

#include <gtest/gtest.h>

#include "community/CommunityTestKit.h"
#include "community/InviteLayer.h"
#include "eng/RecordingJavaBridge.h"
#include "hub/Navigator.h"

namespace {

using commtest::okBody;

// The prm of 2 is the number drawn as 2人; fav holds the favourites and lst the fans.
const std::string kFavo =
    okBody("\"ret\":\"FAVO_OK\",\"prm\":2,\"fav\":[{\"x\":11,\"n\":\"友一\"},{\"x\":12,\"n\":\"友二\"}]"
           ",\"lst\":[{\"x\":21,\"n\":\"ファン\"}]");
const std::string kBlock = okBody("\"ret\":\"BK_GET_OK\",\"log\":[{\"x\":41,\"n\":\"迷惑\"}]");

class FriendLayerTest : public ::testing::Test, protected commtest::CommunityFixture {
  protected:
    FriendLayerTest() {
        start();
        Navigator::open(ScreenId::FriendLayer);
        h.advance(0.4f);
        screen = dynamic_cast<FriendLayer*>(hub->getLayer());
    }
    // Null when the hub's layer is not a FriendLayer; the first test asserts that it is set.
    FriendLayer* screen = nullptr;
};

// Favourites and fans come together: switching between them sends nothing; leaving the block
// list for either fetches them again.
TEST_F(FriendLayerTest, TabsFetchOnlyWhenTheirListIsNotHeld) {
    ASSERT_TRUE(screen);
    ASSERT_TRUE(answer("/media/favoa", kFavo));
    EXPECT_EQ(screen->tab(), FriendLayer::kFavo);
    h.advance(0.3f);
    EXPECT_TRUE(h.hasText("友二"));
    EXPECT_TRUE(h.hasText("2人"));

    screen->goFan();
    h.advance(0.3f);
    EXPECT_TRUE(h.hasText("ファン"));
    screen->goFavo();
    h.advance(0.3f);
    // Still the one request sent on opening, after a visit to the fans and back.
    EXPECT_EQ(posts("/media/favoa"), 1u);

    screen->goBlock();
    ASSERT_TRUE(answer("/media/bk_get", kBlock));
    h.advance(0.3f);
    EXPECT_TRUE(h.hasText("迷惑"));
    screen->goFan();
    // One request from opening and one from leaving the block list.
    EXPECT_EQ(posts("/media/favoa"), 2u);
    ASSERT_TRUE(answer("/media/favoa", kFavo));
    h.advance(0.3f);
    EXPECT_TRUE(h.hasText("ファン"));
    // The same request serves both tabs, so its reply must leave the fans selected and not fall
    // back to the favourites.
    EXPECT_EQ(screen->tab(), FriendLayer::kFan);
}

TEST_F(FriendLayerTest, ASecondCountReplacesTheFirst) {
    ASSERT_TRUE(answer("/media/favoa", kFavo));
    screen->goBlock();
    ASSERT_TRUE(answer("/media/bk_get", kBlock));
    screen->goFavo();
    ASSERT_TRUE(answer("/media/favoa", kFavo));
    int counts = 0;
    // Each favoa reply draws a count, so after two replies a count that was not removed would make
    // this 2.
    for (eng::Node* child : screen->getChildren()) counts += child->getTag() == FriendLayer::kCountTag;
    EXPECT_EQ(counts, 1);
}

TEST_F(FriendLayerTest, AnEmptyListShowsTheFixedText) {
    // The reply has neither fav nor lst: missing lists are treated as empty ones.
    ASSERT_TRUE(answer("/media/favoa", okBody("\"ret\":\"FAVO_OK\",\"prm\":0")));
    h.advance(0.3f);
    EXPECT_TRUE(h.hasText("現在、表示できる項目は"));
}

TEST_F(FriendLayerTest, ARowOpensThatPlayersProfile) {
    ASSERT_TRUE(answer("/media/favoa", kFavo));
    h.advance(0.3f);
    ASSERT_TRUE(h.tapText("友一"));
    h.stepFrames(2);
    // The id is the x of the tapped row, 11 for 友一.
    EXPECT_EQ(pendingFields("/media/other"), "i=11&all=1");
}

// The invitation shares exactly the server's text.
TEST_F(FriendLayerTest, TheInvitationSharesTheServersText) {
    ASSERT_TRUE(answer("/media/favoa", kFavo));
    screen->goInve();
    h.stepFrames(1);
    // The text holds a space and the signs &, ?, = and +, which any URL encoding on the way would
    // change.
    ASSERT_TRUE(answer("/media/invite", okBody("\"ret\":\"INVITE_OK\",\"prm\":{\"l\":1,\"k\":\"AB12\","
                                               "\"i\":\"遊ぼう & https://x.example/?a=1+2\"}")));
    EXPECT_TRUE(h.hasText("[ AB12 ]"));
    h.advance(0.3f);
    ASSERT_TRUE(h.tapPicture("sys.050.png"));
    h.stepFrames(1);
    const eng::RecordingJavaBridge::Call* call = h.java().last("openLine");
    ASSERT_TRUE(call);
    ASSERT_EQ(call->args.size(), 1u);
    EXPECT_EQ(call->args[0], "遊ぼう & https://x.example/?a=1+2");
}

TEST_F(FriendLayerTest, AnInvitationWithoutItsObjectShowsNothingMore) {
    ASSERT_TRUE(answer("/media/favoa", kFavo));
    screen->goInve();
    h.stepFrames(1);
    // The reply succeeds but has no prm, so neither the ID caption nor the share button may be
    // drawn.
    ASSERT_TRUE(answer("/media/invite", okBody("\"ret\":\"INVITE_OK\"")));
    EXPECT_FALSE(h.hasText("友達検索ID"));
    EXPECT_FALSE(h.findPicture("sys.050.png"));
}

} // namespace
