#include "community/FriendView.h"

#include <gtest/gtest.h>

#include "community/CommunityTestKit.h"
#include "core/OtherLayerArgs.h"
#include "eng/RecordingAudio.h"
#include "hub/Navigator.h"

namespace {

using commtest::okBody;

const std::string kTwoFriends =
    okBody("\"ret\":\"FAVO_OK\",\"fav\":[{\"x\":11,\"n\":\"あ\",\"mi\":3},{\"x\":12,\"n\":\"い\",\"mi\":3}]");

// A receiver that is a screen, as the present dialog is: it removes the picker on a choice.
class Receiver : public eng::Layer, public FriendViewDelegate {
  public:
    void friendSelected(FriendView* picker, QVOther* chosen) override {
        chosen_.push_back(chosen->x);
        picker->removeFromParent();
    }
    std::vector<int> chosen_;
};

class FriendViewTest : public ::testing::Test, protected commtest::CommunityFixture {
  protected:
    FriendViewTest() { start(); }
    FriendView* openPicker(FriendViewDelegate* receiver) {
        eng::Ptr<eng::Node> node = Navigator::open(ScreenId::FriendView, receiver);
        h.stepFrames(1);
        return dynamic_cast<FriendView*>(node.get());
    }
    bool tapRow(const char* name) {
        h.advance(0.3f);
        return h.tapText(name);
    }
};

TEST_F(FriendViewTest, AChoiceGoesToTheReceiverWhichRemovesThePicker) {
    eng::Ptr<Receiver> receiver(new Receiver());
    hub->addChild(receiver.get());
    eng::WeakPtr<FriendView> picker = openPicker(receiver.get());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->getZOrder(), FriendView::kDepth);
    EXPECT_TRUE(hub->isBusy());
    ASSERT_TRUE(answer("/media/favo", kTwoFriends));
    EXPECT_FALSE(hub->isBusy());
    ASSERT_TRUE(tapRow("い"));
    h.stepFrames(1);
    EXPECT_EQ(receiver->chosen_, std::vector<int>{12});
    EXPECT_FALSE(picker);
}

// The receiver's screen closed before the choice: the tap reaches nobody and nothing breaks.
TEST_F(FriendViewTest, ATapAfterTheReceiverHasGoneDoesNothing) {
    FriendView* picker = nullptr;
    {
        eng::Ptr<Receiver> receiver(new Receiver());
        hub->addChild(receiver.get());
        picker = openPicker(receiver.get());
        ASSERT_TRUE(answer("/media/favo", kTwoFriends));
        receiver->removeFromParent();
    }
    ASSERT_TRUE(tapRow("あ"));
    h.stepFrames(1);
    EXPECT_TRUE(picker->isRunning());
}

TEST_F(FriendViewTest, WithoutAReceiverRowsIgnoreTaps) {
    FriendView* picker = openPicker(nullptr);
    ASSERT_TRUE(answer("/media/favo", kTwoFriends));
    h.audio().clear();
    ASSERT_TRUE(tapRow("あ"));
    h.stepFrames(1);
    EXPECT_TRUE(picker->isRunning());
    EXPECT_TRUE(h.audio().files("playEffect").empty());
}

TEST_F(FriendViewTest, NoFavouritesShowTheFixedText) {
    openPicker(nullptr);
    ASSERT_TRUE(answer("/media/favo", okBody("\"ret\":\"FAVO_OK\"")));
    EXPECT_TRUE(h.hasText("フレンドがいません。"));
}

// Closing with the request out frees the hub at once; the late reply must not clear the busy flag
// of a request sent since.
TEST_F(FriendViewTest, ALateReplyClearsNoBusyFlagItDoesNotHold) {
    FriendView* picker = openPicker(nullptr);
    ASSERT_TRUE(picker);
    h.advance(0.3f);
    picker->onClose();
    EXPECT_FALSE(hub->isBusy());
    hub->setBusy(true); // another screen's request
    ASSERT_TRUE(answer("/media/favo", kTwoFriends));
    EXPECT_TRUE(hub->isBusy());
    EXPECT_FALSE(h.hasText("あ"));
}

} // namespace
